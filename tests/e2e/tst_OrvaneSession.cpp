// A whole session with the built orvane on a virtual X server, driven by key
// presses only: copy a file from the left panel to the right one, make a folder
// there, rename it, open it and bookmark it, delete the file on the left and
// leave through the menu. Then the trees, bookmarks.lst and Selvant.cfg show it.
#include "TestFile.h"
#include "VirtualDisplay.h"
#include "ZConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int holdTime = 300;

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QString &name : src.entryList(QDir::Files)) {
        if (!QFile::copy(src.filePath(name), to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}
}

class tst_OrvaneSession : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;
    QProcess m_orvane;
    QString m_main;

    QString xdotool(const QStringList &args) { return m_screen.xdotool(args); }

    // Waits until the program shows this many windows (the main window and the
    // dialogs running over it). Without a window manager nobody hands the X focus
    // on when a window comes or goes, so it is given to the topmost one here.
    bool showing(int count)
    {
        for (int i = 0; i < 200 && m_orvane.state() == QProcess::Running; ++i) {
            const QStringList shown = m_screen.windowsOf(m_orvane.processId());
            if (shown.size() == count) {
                if (m_main.isEmpty())
                    m_main = shown.first();
                // The dialog on top, or the main window once the dialogs are gone.
                QString top = m_main;
                for (const QString &id : shown) {
                    if (id != m_main)
                        top = id;
                }
                xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), top});
                return true;
            }
            QTest::qWait(25);
        }
        return false;
    }

    void key(const QString &name)
    {
        xdotool({QStringLiteral("key"), name});
        QTest::qWait(60);
    }

    void hold(const QString &name)
    {
        xdotool({QStringLiteral("keydown"), name});
        QTest::qWait(holdTime * 2);
        xdotool({QStringLiteral("keyup"), name});
        QTest::qWait(60);
    }

    // ".." is the first row, folders come before files.
    void onFirstFolder()
    {
        for (int i = 0; i < 4; ++i)
            key(QStringLiteral("Up"));
        key(QStringLiteral("Down"));
    }

    void type(const QString &text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        QTest::qWait(60);
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
    }

    void cleanupTestCase()
    {
        if (m_orvane.state() == QProcess::Running) {
            m_orvane.kill();
            m_orvane.waitForFinished();
        }
    }

    void session()
    {
        QTemporaryDir dir;
        const QString prog = dir.filePath(QStringLiteral("prog"));
        const QString phone = dir.filePath(QStringLiteral("phone"));
        const QString card = dir.filePath(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone) && QDir().mkpath(card));
        QVERIFY(copyFolder(QStringLiteral(SUITE_PROGRAMS_DIR "/orvane"), prog));
        QVERIFY(copyFolder(QStringLiteral(SUITE_PROGRAMS_DIR "/orvane/img"), prog + QStringLiteral("/img")));
        QVERIFY(QFile::setPermissions(prog + QStringLiteral("/orvane"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::remove(prog + QStringLiteral("/Selvant.cfg")));
        const QByteArray song(70000, 's');
        QVERIFY(TestFile::write(phone + QStringLiteral("/song.mp3"), song));
        const QString cfg = prog + QStringLiteral("/Selvant.cfg");
        QVERIFY(TestFile::write(cfg, QStringLiteral("# session settings\n[General]\nTwoPanels = 1\nHoldTime = %1\n"
                                              "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
                                   .arg(holdTime)
                                   .arg(phone, card)
                                   .toUtf8()));

        QProcessEnvironment env = m_screen.environment();
        env.remove(QStringLiteral("EZX_KEYFEED"));
        m_orvane.setProcessEnvironment(env);
        m_orvane.setWorkingDirectory(dir.path());
        m_orvane.setProcessChannelMode(QProcess::ForwardedChannels);
        m_orvane.start(prog + QStringLiteral("/orvane"), {});
        QVERIFY(m_orvane.waitForStarted());
        QVERIFY2(showing(1), "orvane showed no window");

        // Copy: the file under the left cursor, key 5, yes.
        key(QStringLiteral("Down"));
        key(QStringLiteral("5"));
        QVERIFY2(showing(2), "no copy question");
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/song.mp3")), song);

        // A new folder in the right panel, key 7.
        key(QStringLiteral("Right"));
        key(QStringLiteral("7"));
        QVERIFY2(showing(2), "no folder name asked");
        type(QStringLiteral("Box"));
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QTRY_VERIFY(QFileInfo(card + QStringLiteral("/Box")).isDir());

        // Rename it: cursor on the first folder after "..", long 6.
        onFirstFolder();
        hold(QStringLiteral("6"));
        QVERIFY2(showing(2), "no new name asked");
        key(QStringLiteral("ctrl+a"));
        type(QStringLiteral("Music"));
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QTRY_VERIFY(QFileInfo(card + QStringLiteral("/Music")).isDir());
        QVERIFY(!QFileInfo::exists(card + QStringLiteral("/Box")));

        // Bookmark it: open it, long 9, yes, a name.
        onFirstFolder();
        key(QStringLiteral("Return"));
        hold(QStringLiteral("9"));
        QVERIFY2(showing(2), "no bookmark question");
        key(QStringLiteral("Return"));
        QVERIFY2(showing(2), "no bookmark popup");
        type(QStringLiteral("Tunes"));
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QTRY_COMPARE(TestFile::read(prog + QStringLiteral("/bookmarks.lst")), "Tunes||" + card.toUtf8() + "/Music\n");

        // Delete the file on the left, key 8, yes.
        key(QStringLiteral("Left"));
        key(QStringLiteral("8"));
        QVERIFY2(showing(2), "no deletion question");
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QTRY_VERIFY(!QFileInfo::exists(phone + QStringLiteral("/song.mp3")));

        // Leave through the menu: its last item.
        key(QStringLiteral("F10"));
        key(QStringLiteral("Up"));
        key(QStringLiteral("Return"));
        QVERIFY2(m_orvane.state() == QProcess::NotRunning || m_orvane.waitForFinished(10000), "Exit did not end orvane");
        QCOMPARE(m_orvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_orvane.exitCode(), 0);

        QCOMPARE(QDir(phone).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QDir(card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"Music", "song.mp3"}));
        QCOMPARE(QDir(card + QStringLiteral("/Music")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(TestFile::read(card + QStringLiteral("/song.mp3")), song);
        QVERIFY(!QFileInfo::exists(prog + QStringLiteral("/bookmarks.lst_")));

        const QByteArray written = TestFile::read(cfg);
        QVERIFY2(written.startsWith("# session settings\n[General]\nTwoPanels = 1\nHoldTime = 300\n"), written.constData());
        const ZConfig settings(cfg);
        QCOMPARE(settings.readNumEntry(QStringLiteral("General"), QStringLiteral("TwoPanels")), 1);
        QCOMPARE(settings.readNumEntry(QStringLiteral("General"), QStringLiteral("HoldTime")), holdTime);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel1"), QStringLiteral("Default")), phone);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel2"), QStringLiteral("Default")), card);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel2"), QStringLiteral("LastPath")), card + QStringLiteral("/Music"));
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneSession)
#include "tst_OrvaneSession.moc"
