#pragma once

#include "Orvane.h"
#include "SuitePaths.h"
#include "TempTree.h"
#include "ZOperationScreen.h"
#include "ZUtils.h"

#include <QDir>
#include <QFile>
#include <QTest>

// A temporary program folder with the built pictures, a fresh zUtils reading its
// settings and language from there, and two panel folders.
struct OrvaneFixture : TempTree
{
    QString prog;

    // settings: text of Selvant.cfg, %1 standing for the temporary folder.
    void reset(const QByteArray &settings = QByteArray(), const QByteArray &lang = QByteArray())
    {
        ZOperationScreen::setBoxDelay(0); // the tests look at the boxes of runs of a few files
        delete zUtils;
        removeAll();
        QDir().mkpath(tmp.path());
        prog = mkdir("prog");
        mkdir("prog/img");
        const QDir img(SuitePaths::programs(QStringLiteral("/orvane/img")));
        for (const QString &name : img.entryList(QDir::Files))
            QFile::copy(img.filePath(name), prog + QStringLiteral("/img/") + name);
        write("prog/Selvant.cfg", QString::fromUtf8(settings).arg(tmp.path()).toUtf8());
        if (!lang.isEmpty())
            write("prog/test.lng", lang);
        zUtils = new ZUtils(prog + QStringLiteral("/orvane"));
        zUtils->LoadSettings(prog + QStringLiteral("/Selvant.cfg"));
        zUtils->LoadLang(prog + QStringLiteral("/") + zUtils->Lang);
    }
    ~OrvaneFixture()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    QByteArray read(const QString &rel) const { return TestFile::read(path(rel)); }

    static Orvane *window()
    {
        auto *w = new Orvane(nullptr, nullptr, 0);
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("window not exposed");
        return w;
    }
};
