/*
 * Checks how ZUtils reads and writes its settings file, working on real files in a temporary
 * folder. The load helper replaces the file and returns a new object filled from it; tests then
 * compare fields, or change them, save, and compare the bytes on disk. The folder is shared by the
 * whole run, so what one row leaves there is still present for the next, except the settings file,
 * which load replaces. Limits and fallbacks for bad values are covered on reading, and key order,
 * untouched lines and path clean-up on saving.
 */
#include "OddNames.h"
#include "TestFile.h"
#include "ZConfig.h"
#include "ZFileName.h"
#include "ZUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_ZUtilsSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Matches the path that load builds from programDir, so the tests and the object work on one
    // file.
    QString cfgPath() const { return m_dir.filePath(QStringLiteral("Selvant.cfg")); }
    // A fresh object that read a settings file with the given contents.
    std::unique_ptr<ZUtils> load(const QByteArray &contents)
    {
        // The previous row's file has to go first, or a null argument would read old settings
        // instead of none.
        QFile::remove(cfgPath());
        // Null and empty differ here: QByteArray() leaves no file at all, while "" would write an
        // empty one.
        if (!contents.isNull() && !TestFile::write(cfgPath(), contents))
            qFatal("cannot write %s", qPrintable(cfgPath()));
        // The program itself need not exist; its path just makes programDir point into the
        // temporary folder. programDir ends in a slash, so the next line yields a doubled one,
        // which the file system treats as one.
        auto utils = std::make_unique<ZUtils>(m_dir.filePath(QStringLiteral("orvane")));
        utils->LoadSettings(utils->programDir + QStringLiteral("/Selvant.cfg"));
        return utils;
    }

private slots:
    void defaultsWithoutFile()
    {
        const auto u = load(QByteArray());
        // The order here must match the expected list below, as the comparison goes by position.
        const QList<int> numbers{u->CustomIcons, u->CustomFolder, u->UseLastPath, u->TwoPanels,
                                 u->ActivePanelW, u->FontSize, u->ScrollBar, u->AutoUpdate,
                                 u->SecondLine, u->ShowDate, u->ProgressBar, u->HistoryCount, u->HoldTime};
        QCOMPARE(numbers, QList<int>({0, 0, 0, 0, 120, 16, 1, 0, 0, 0, 1, 10, 1000}));
        QCOMPARE(u->CustomIconConfig, QStringLiteral("/ezxlocal/download/appwrite/setup/pe_extentions.cfg"));
        QCOMPARE(u->TextViewerPath, QStringLiteral("/ezxlocal/download/mystuff/.Programs/Scrivlet/Scrivlet"));
        QCOMPARE(u->Lang, QString());
        QCOMPARE(u->Panel1Default, QStringLiteral("/ezxlocal"));
        QCOMPARE(u->Panel2Default, QStringLiteral("/mmc/mmca1"));
        QCOMPARE(u->Panel1LastPath, QStringLiteral("/ezxlocal"));
        QCOMPARE(u->Panel2LastPath, QStringLiteral("/mmc/mmca1"));
        // Loading must not create the file as a side effect.
        QVERIFY(!QFile::exists(cfgPath()));
    }

    void valuesAsRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("twoPanels");
        QTest::newRow("FontSize 5") << QByteArray("FontSize = 5") << 8 << 0;
        // Zero is kept as a value of its own, outside the 8 to 20 range: 5 and -3 become 8, 25
        // becomes 20, but 0 stays 0.
        QTest::newRow("FontSize 0") << QByteArray("FontSize = 0") << 0 << 0;
        QTest::newRow("FontSize 25") << QByteArray("FontSize = 25") << 20 << 0;
        QTest::newRow("FontSize -3") << QByteArray("FontSize = -3") << 8 << 0;
        QTest::newRow("FontSize 8") << QByteArray("FontSize = 8") << 8 << 0;
        QTest::newRow("FontSize 20") << QByteArray("FontSize = 20") << 20 << 0;
        // Text that is no number falls back to the default 16, not to the lower limit.
        QTest::newRow("FontSize not a number") << QByteArray("FontSize = big") << 16 << 0;
        // TwoPanels is not reduced to 0 or 1, so a 2 in the file survives loading.
        QTest::newRow("TwoPanels 2 kept") << QByteArray("TwoPanels = 2") << 16 << 2;
    }
    void valuesAsRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, fontSize);
        QFETCH(int, twoPanels);
        const auto u = load("[General]\n" + line + "\n");
        QCOMPARE(u->FontSize, fontSize);
        QCOMPARE(u->TwoPanels, twoPanels);
    }

    void activePanelWidthClamped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("width");
        QTest::newRow("0") << QByteArray("ActivePanelW = 0") << 50;
        QTest::newRow("-5") << QByteArray("ActivePanelW = -5") << 50;
        QTest::newRow("49") << QByteArray("ActivePanelW = 49") << 50;
        QTest::newRow("50") << QByteArray("ActivePanelW = 50") << 50;
        QTest::newRow("160") << QByteArray("ActivePanelW = 160") << 160;
        QTest::newRow("200") << QByteArray("ActivePanelW = 200") << 200;
        QTest::newRow("300") << QByteArray("ActivePanelW = 300") << 200;
        // The null line leaves a blank line under [General], so the key is absent and the default
        // 120 applies, not the minimum 50.
        QTest::newRow("missing") << QByteArray() << 120;
    }
    void activePanelWidthClamped()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, width);
        QCOMPARE(load("[General]\n" + line + "\n")->ActivePanelW, width);
    }

    void holdTimeNeverNegative_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("holdTime");
        // Negative times become 0, whatever their size; the default 1000 is for an absent key.
        QTest::newRow("-1") << QByteArray("HoldTime = -1") << 0;
        QTest::newRow("-5000") << QByteArray("HoldTime = -5000") << 0;
        QTest::newRow("0") << QByteArray("HoldTime = 0") << 0;
        QTest::newRow("500") << QByteArray("HoldTime = 500") << 500;
        QTest::newRow("missing") << QByteArray() << 1000;
    }
    void holdTimeNeverNegative()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, holdTime);
        QCOMPARE(load("[General]\n" + line + "\n")->HoldTime, holdTime);
    }

    void lastPathAsRead_data()
    {
        QTest::addColumn<QString>("value");    // %1 = the test folder
        QTest::addColumn<QString>("expected1");
        QTest::addColumn<QString>("expected2");
        QTest::newRow("empty") << "" << "/ezxlocal" << "/mmc/mmca1";
        QTest::newRow("deleted folder") << "%1/gone" << "/ezxlocal" << "/mmc/mmca1";
        QTest::newRow("file in deleted folder") << "%1/gone/x.txt" << "/ezxlocal" << "/mmc/mmca1";
        // The folder "dir" exists, yet a file gone from it sends the panel to its start folder,
        // not to "dir". Saving treats the same case differently, see saveNormalisesLastPath.
        QTest::newRow("deleted file") << "%1/dir/gone.txt" << "/ezxlocal" << "/mmc/mmca1";
        // Relies on this folder being absent from the machine that runs the test.
        QTest::newRow("removed card") << "/mmc/mmca1/music" << "/ezxlocal" << "/mmc/mmca1";
        QTest::newRow("existing file") << "%1/dir/notes.txt" << "%1/dir" << "%1/dir";
        QTest::newRow("existing folder") << "%1/dir" << "%1/dir" << "%1/dir";
    }
    void lastPathAsRead()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected1);
        QFETCH(QString, expected2);
        // mkpath also succeeds when the folder is already there, which it is from the second row
        // on.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("dir")));
        QVERIFY(TestFile::write(m_dir.filePath(QStringLiteral("dir/notes.txt")), "x"));
        const QString v = value.arg(m_dir.path());
        // Both panels get the same value, so differing results come from their separate fallbacks,
        // /ezxlocal and /mmc/mmca1.
        const auto u = load("[Panel1]\nLastPath = " + v.toUtf8() + "\n[Panel2]\nLastPath = " + v.toUtf8() + "\n");
        QCOMPARE(u->Panel1LastPath, expected1.arg(m_dir.path()));
        QCOMPARE(u->Panel2LastPath, expected2.arg(m_dir.path()));
    }

    // A file without settings gets every key written, in this order.
    void saveWritesEveryKeyInOrder()
    {
        const auto u = load(QByteArray());
        const QString dir = m_dir.path();
        // An existing folder, so that the path clean-up done on saving leaves it as it is.
        u->Panel1LastPath = dir;
        u->Panel2LastPath = dir;
        // Letters outside ASCII show that the file is written as UTF-8.
        u->Panel2Default = QString::fromUtf8("/mmc/mmca1/Музыка");
        u->SaveSettings(u->programDir + QStringLiteral("/Selvant.cfg"));
        // Compared byte for byte, including the blank lines between sections. HoldTime, Lang,
        // TextViewerPath and CustomIconConfig are absent because saving does not write them.
        const QByteArray expected = "[General]\nCustomIcons = 0\nCustomFolder = 0\nUseLastPath = 0\nTwoPanels = 0\n"
                                    "ActivePanelW = 120\nFontSize = 16\nScrollBar = 1\nAutoUpdate = 0\nSecondLine = 0\n"
                                    "ShowDate = 0\nProgressBar = 1\nHistoryCount = 10\n\n[Panel1]\nLastPath = "
            + dir.toUtf8() + "\nDefault = /ezxlocal\n\n[Panel2]\nLastPath = " + dir.toUtf8()
            + "\nDefault = " + QString::fromUtf8("/mmc/mmca1/Музыка").toUtf8() + "\n";
        QCOMPARE(TestFile::read(cfgPath()), expected);
    }

    void saveKeepsWhatItDoesNotWrite()
    {
        // Mixes comments, an entry without spaces round its equals sign, an unknown key and a
        // foreign section, so that a save which rebuilt the file from the object's fields would
        // fail.
        const QByteArray before = "# my settings\n[General]\nHoldTime = 500\nTwoPanels = 2\n"
                                  "TextViewerPath=/usr/bin/less\nLang = English.lng\nCustomIconConfig = /x.cfg\n"
                                  "Unknown = stays\n; end\n[Mine]\nA = b\n";
        auto u = load(before);
        QCOMPARE(u->HoldTime, 500);
        // These four fields are changed in memory but must not reach the file; ShowDate below is
        // the one whose change must.
        u->HoldTime = 42;
        u->TextViewerPath = QStringLiteral("/other");
        u->Lang = QStringLiteral("other.lng");
        u->CustomIconConfig = QStringLiteral("/other.cfg");
        u->ShowDate = 1;
        u->SaveSettings(cfgPath());
        const QByteArray after = TestFile::read(cfgPath());
        // Looks for lines instead of comparing whole files, since saving also adds keys that were
        // not there. The empty piece after the last line break matches trivially.
        for (const QByteArray &line : before.split('\n')) {
            if (!line.startsWith("TwoPanels"))
                QVERIFY2(after.contains(line + '\n'), line.constData());
        }
        QVERIFY(after.contains("TwoPanels = 2\n"));
        QVERIFY(after.contains("ShowDate = 1\n"));
        // Still 500, although the object now holds 42.
        QCOMPARE(ZConfig(cfgPath()).readNumEntry(QStringLiteral("General"), QStringLiteral("HoldTime")), 500);
    }

    void saveNormalisesLastPath_data()
    {
        QTest::addColumn<QString>("lastPath"); // %1 = the test folder
        QTest::addColumn<QString>("written");
        QTest::newRow("parent entry") << "%1/a/b/.." << "%1/a";
        QTest::newRow("file") << "%1/a/b/notes.txt" << "%1/a/b";
        QTest::newRow("folder") << "%1/a/b" << "%1/a/b";
        // Here a file that is gone still yields its folder, a/b.
        QTest::newRow("missing file") << "%1/a/b/gone.txt" << "%1/a/b";
    }
    void saveNormalisesLastPath()
    {
        QFETCH(QString, lastPath);
        QFETCH(QString, written);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a/b")));
        QVERIFY(TestFile::write(m_dir.filePath(QStringLiteral("a/b/notes.txt")), "x"));
        auto u = load(QByteArray());
        u->Panel1LastPath = lastPath.arg(m_dir.path());
        u->Panel2LastPath = lastPath.arg(m_dir.path());
        u->SaveSettings(cfgPath());
        const QString expected = written.arg(m_dir.path());
        // SaveSettings writes the cleaned path back into the object's own fields as well, so
        // memory and file agree afterwards.
        QCOMPARE(u->Panel1LastPath, expected);
        QCOMPARE(u->Panel2LastPath, expected);
        ZConfig cfg(cfgPath());
        QCOMPARE(cfg.readEntry(QStringLiteral("Panel1"), QStringLiteral("LastPath")), expected);
        QCOMPARE(cfg.readEntry(QStringLiteral("Panel2"), QStringLiteral("LastPath")), expected);
    }

    // Folders named in bytes that are not UTF-8 are stored and read back exactly;
    // a line break cannot be held by a line of the file, which keeps its old value.
    void pathsKeepTheirBytes_data() { OddNames::addRows(); }
    void pathsKeepTheirBytes()
    {
        QFETCH(QByteArray, name);
        // Put together as raw bytes and created with mkdir, because a trip through QString could
        // alter a name that is not UTF-8.
        const QByteArray folder = QFile::encodeName(m_dir.path()) + '/' + name;
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        // A failing check returns from the method early; the guard removes the folder on that way
        // out too. rmdir is enough, as the folder stays empty.
        const auto cleanup = qScopeGuard([&] { ::rmdir(folder.constData()); });
        // The old value gives the line break case something to keep.
        auto u = load("[Panel1]\nLastPath = /old\n");
        u->Panel1LastPath = ZFileName::decode(folder);
        u->Panel1Default = ZFileName::decode(folder);
        u->SaveSettings(cfgPath());
        const QByteArray written = TestFile::read(cfgPath());
        if (name.contains('\n')) {
            QVERIFY(written.contains("LastPath = /old\n"));
            QVERIFY(!written.contains(name));
            return;
        }
        // LastPath is replaced in its place and the new Default follows it directly, still inside
        // [Panel1].
        QVERIFY(written.contains("[Panel1]\nLastPath = " + folder + "\nDefault = " + folder + "\n"));
        // The folder must still exist here, because a last path that has vanished is replaced by
        // the default on loading. The guard runs only when the method ends.
        const auto again = load(written);
        QCOMPARE(ZFileName::encode(again->Panel1LastPath), folder);
        QCOMPARE(ZFileName::encode(again->Panel1Default), folder);
    }
};

QTEST_GUILESS_MAIN(tst_ZUtilsSettings)
#include "tst_ZUtilsSettings.moc"
