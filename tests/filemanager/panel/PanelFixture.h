#pragma once

#include "FileBrowser.h"
#include "ZUtils.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A fresh zUtils with built-in settings and a program folder inside a temporary
// folder, plus helpers to lay out file trees.
struct PanelFixture
{
    QTemporaryDir tmp;

    void reset()
    {
        delete zUtils;
        zUtils = new ZUtils(tmp.path() + QStringLiteral("/prog/orvane"));
        zUtils->LoadSettings(tmp.path() + QStringLiteral("/prog/Selvant.cfg"));
    }
    ~PanelFixture()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    QString path(const QString &rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(path(rel));
        return path(rel);
    }

    QString write(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write(bytes);
        return f.fileName();
    }

    static QStringList names(const FileBrowser &panel)
    {
        QStringList out;
        for (int i = 0; i < panel.count(); ++i)
            out << panel.itemName(i);
        return out;
    }
};
