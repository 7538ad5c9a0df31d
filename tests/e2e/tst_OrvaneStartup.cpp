// Runs the built orvane from a temporary program folder on a virtual X server
// and ends it with the right soft key, as a user would.
#include "SuitePaths.h"
#include "TestFile.h"
#include "VirtualDisplay.h"
#include "ZConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Both data rows share the virtual screen started in initTestCase, but each gets its own temporary
// program folder and its own orvane process. startAndExit checks the folder while the window is
// up, sends keys until the process has ended, and only then reads the settings file, which is
// expected at exit. Single values are read through ZConfig; the raw bytes are compared where order
// and unknown keys matter.
class tst_OrvaneStartup : public QObject
{
    Q_OBJECT

    VirtualDisplay m_screen;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the data rows as well, so a machine without the tools
        // reports no failure.
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
    }

    void startAndExit_data()
    {
        QTest::addColumn<QByteArray>("settings"); // %1: the program folder; empty: no file
        QTest::newRow("no settings file") << QByteArray();
        // Panel1 names a file and Panel2 a path ending in "..", so that the paths written back
        // show how each was resolved.
        QTest::newRow("own settings kept")
            << QByteArray("# by hand\n[General]\nHoldTime = 500\nLang = en.lng\nUseLastPath = 1\nMine = x\n"
                          "[Panel1]\nLastPath = %1/sub/file.txt\n[Panel2]\nLastPath = %1/sub/..\n");
    }
    void startAndExit()
    {
        QFETCH(QByteArray, settings);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        QVERIFY(QFile::copy(SuitePaths::programs(QStringLiteral("/orvane/orvane")), folder + QStringLiteral("/orvane")));
        QVERIFY(TestFile::write(folder + QStringLiteral("/log.txt"), "stale"));
        QVERIFY(TestFile::write(folder + QStringLiteral("/sub/file.txt"), "x"));
        QVERIFY(TestFile::write(folder + QStringLiteral("/en.lng"), "[Strings]\nIDS_EXIT = Quit\n"));
        const QString cfg = folder + QStringLiteral("/Selvant.cfg");
        // One arg() call replaces both %1 marks: with /tmp/a/prog as the folder, Panel2 starts at
        // /tmp/a/prog/sub/.. in the file.
        if (!settings.isEmpty())
            QVERIFY(TestFile::write(cfg, QString::fromUtf8(settings).arg(folder).toUtf8()));

        // Declared after dir and so destroyed before it: when a check fails and returns early, the
        // process is killed before its folder is removed.
        QProcess orvane;
        orvane.setProcessEnvironment(m_screen.environment());
        // The parent of the program folder, so files sought in the working directory instead of
        // beside the binary would not be found.
        orvane.setWorkingDirectory(dir.path());
        orvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        orvane.start(folder + QStringLiteral("/orvane"), {});
        QVERIFY(orvane.waitForStarted());

        const QString window = m_screen.waitForWindow(orvane);
        QVERIFY2(!window.isEmpty(), "orvane showed no window");
        QVERIFY(!QFile::exists(folder + QStringLiteral("/log.txt")));
        QVERIFY(QFile::exists(cfg) == !settings.isEmpty()); // written at exit, not before

        // Without a window manager the focus can arrive after the first key;
        // pressing the soft key again is harmless, so try a few times.
        for (int i = 0; i < 20 && orvane.state() == QProcess::Running; ++i) {
            m_screen.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            m_screen.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            // Waits up to 500 ms and updates state() for the loop condition; twenty rounds give
            // orvane about ten seconds.
            orvane.waitForFinished(500);
        }
        QVERIFY2(orvane.state() == QProcess::NotRunning, "the right soft key did not end orvane");
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(orvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvane.exitCode(), 0);

        const ZConfig written(cfg);
        const QStringList general{"CustomIcons", "CustomFolder", "UseLastPath", "TwoPanels", "ActivePanelW", "FontSize",
                                  "ScrollBar", "AutoUpdate", "SecondLine", "ShowDate", "ProgressBar", "HistoryCount"};
        // -999 is the fallback for a missing key, so a stored 0 still passes.
        for (const QString &key : general)
            QVERIFY2(written.readNumEntry(QStringLiteral("General"), key, -999) != -999, qPrintable(key));
        for (const QString &group : {QStringLiteral("Panel1"), QStringLiteral("Panel2")}) {
            QVERIFY(!written.readEntry(group, QStringLiteral("LastPath")).isEmpty());
            QVERIFY(!written.readEntry(group, QStringLiteral("Default")).isEmpty());
        }
        if (settings.isEmpty()) {
            QCOMPARE(written.readNumEntry(QStringLiteral("General"), QStringLiteral("ActivePanelW")), 120);
            QCOMPARE(written.readEntry(QStringLiteral("Panel2"), QStringLiteral("Default")), QStringLiteral("/mmc/mmca1"));
        } else {
            const QByteArray text = TestFile::read(cfg);
            // The unbroken prefix proves that the comment, the order and the unknown key Mine
            // survive; keys added to General can only follow them.
            QVERIFY(text.startsWith("# by hand\n[General]\nHoldTime = 500\nLang = en.lng\nUseLastPath = 1\nMine = x\n"));
            // The file name is dropped from sub/file.txt, and sub/.. becomes the program folder
            // itself.
            QCOMPARE(written.readEntry(QStringLiteral("Panel1"), QStringLiteral("LastPath")), folder + QStringLiteral("/sub"));
            QCOMPARE(written.readEntry(QStringLiteral("Panel2"), QStringLiteral("LastPath")), folder);
        }
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneStartup)
#include "tst_OrvaneStartup.moc"
