#pragma once

#include "TestFile.h"

#include <QDir>
#include <QTemporaryDir>

// A temporary folder in which a test lays out its file tree by relative paths.
struct TempTree
{
    QTemporaryDir tmp;

    QString path(const QString &rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(path(rel));
        return path(rel);
    }

    // A file that cannot be written leaves nothing sound to test against.
    QString write(const QString &rel, const QByteArray &bytes) const
    {
        if (!TestFile::write(path(rel), bytes))
            qFatal("cannot write %s", qPrintable(path(rel)));
        return path(rel);
    }
};
