// The launcher as a program on an X screen of its own, keys typed with xdotool:
// keys typed while a command without "&" runs reach the launcher as real window
// system events, and are dropped, not run once the command has ended.

#include "SuitePaths.h"
#include "TabLaunchBuild.h"
#include "TestFile.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {
// The name is used twice in the path, as the program's folder and as its file, so it has to follow
// the build under test.
const QString program = TabLaunchBuild::navMenus ? QStringLiteral("tablaunch-navmenus")
                                                 : QStringLiteral("tablaunch-onemenu");
}

// Each test copies the launcher into a temporary folder together with a configuration and shell
// scripts, then runs it as a child process. The test cannot look inside that process, so the files
// the scripts leave behind show which commands ran.
class tst_LauncherDesktop : public QObject
{
    Q_OBJECT

    VirtualDisplay m_screen;

    // A failed check in here leaves this helper but not the test that called it; the test is still
    // marked as failed.
    void script(const QString &path, const QByteArray &body)
    {
        QVERIFY(TestFile::write(path, "#!/bin/sh\n" + body));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        // Runs once before the tests, and they share this screen, apart from the row that takes
        // its X server away. A skip or failure here keeps them all from running.
        QVERIFY(m_screen.start());
    }

    void keysDuringACommandAreDropped()
    {
        QTemporaryDir dir;
        const QString binary = dir.filePath(program);
        // The launcher looks for its configuration in the folder it was started from, so the copy
        // makes the temporary folder its program folder.
        QVERIFY(QFile::copy(SuitePaths::programs(QStringLiteral("/")) + program + "/" + program, binary));
        QVERIFY(QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner));
        // The mark is written after the sleep, so its appearance means that the command is over.
        // Appending makes a second run show up as a second line.
        script(dir.filePath("slow.sh"), "sleep 1\necho ran >> \"$(dirname \"$0\")/slow\"\n");
        script(dir.filePath("count.sh"), "echo ran >> \"$(dirname \"$0\")/$1\"\n");
        QVERIFY(TestFile::write(dir.filePath(TabLaunchBuild::configFile),
                                "[MAIN]\nTabs = 1\n[LIST1]\nItems = 3\nOption1 = Slow\nExec1 = slow.sh\n"
                                "Option2 = Second\nExec2 = count.sh second\nOption3 = Third\nExec3 = count.sh third\n"));
        QProcess launcher;
        launcher.setProcessEnvironment(m_screen.environment());
        launcher.start(binary, {});
        QVERIFY(launcher.waitForStarted());
        const QString window = m_screen.waitForWindow(launcher);
        QVERIFY(!window.isEmpty());
        // xdotool types into the focused window, so the focus has to have arrived first; --sync
        // waits for that.
        m_screen.xdotool({"windowfocus", "--sync", window});
        m_screen.xdotool({"key", "Return"});
        // Long enough for Return to start slow.sh, short enough to leave about 750 ms of its sleep
        // for the four keys, which are typed 50 ms apart.
        QTest::qWait(250);
        m_screen.xdotool({"key", "--delay", "50", "Down", "Return", "Return", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("slow")), 5000);
        QTest::qWait(500); // time for any key kept back to run an entry
        QVERIFY(!QFile::exists(dir.filePath("second")));
        QVERIFY(!QFile::exists(dir.filePath("third")));
        // A single line shows that none of the three extra Returns started the first entry again.
        QCOMPARE(TestFile::read(dir.filePath("slow")), QByteArray("ran\n"));
        // The keys work again at once.
        m_screen.xdotool({"key", "--delay", "50", "Down", "Return"});
        // The dropped Down must not have moved the selection either: this Down goes from Slow to
        // Second. Had the earlier one counted, Second would already have been selected and this
        // one would have left it.
        QTRY_COMPARE_WITH_TIMEOUT(TestFile::read(dir.filePath("second")), QByteArray("ran\n"), 5000);
        launcher.terminate();
        QVERIFY(launcher.waitForFinished(5000));
    }

    // A foreground command that never ends goes with the launcher: when the
    // launcher gets SIGTERM, and when its X server dies.
    void commandEndsWithTheLauncher_data()
    {
        QTest::addColumn<bool>("displayDies");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("X server dies") << true;
    }
    void commandEndsWithTheLauncher()
    {
        QFETCH(bool, displayDies);
        QTemporaryDir dir;
        const QString binary = dir.filePath(program);
        QVERIFY(QFile::copy(SuitePaths::programs(QStringLiteral("/")) + program + "/" + program, binary));
        QVERIFY(QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner));
        // The script notes the process id of its background sleep and waits for it, so the
        // launcher still has a command running. The test watches the sleep, a grandchild of the
        // launcher, which ending the shell alone would leave alive.
        script(dir.filePath("forever.sh"),
               "cd \"$(dirname \"$0\")\"\nsleep 30 > /dev/null 2>&1 &\necho $! > child\nwait\n");
        QVERIFY(TestFile::write(dir.filePath(TabLaunchBuild::configFile),
                                "[MAIN]\nTabs = 1\n[LIST1]\nItems = 1\nOption1 = Forever\nExec1 = forever.sh\n"));
        // The row that loses its X server gets a screen of its own, so that m_screen survives for
        // the other tests. After own.reset() the reference "screen" must not be used in that row.
        auto own = std::make_unique<VirtualDisplay>();
        VirtualDisplay &screen = displayDies ? *own : m_screen;
        if (displayDies)
            QVERIFY(own->start());
        QProcess launcher;
        launcher.setProcessEnvironment(screen.environment());
        launcher.start(binary, {});
        QVERIFY(launcher.waitForStarted());
        const QString window = screen.waitForWindow(launcher);
        QVERIFY(!window.isEmpty());
        screen.xdotool({"windowfocus", "--sync", window});
        screen.xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("child")), 5000);
        const int child = TestFile::read(dir.filePath("child")).trimmed().toInt();
        // Signal 0 sends nothing and just asks whether the process exists. The test for child > 0
        // comes first because an unreadable number becomes 0, and kill(0, 0) would ask about the
        // test's own process group and succeed.
        QVERIFY(child > 0 && ::kill(child, 0) == 0);
        if (displayDies)
            own.reset();
        else
            QCOMPARE(::kill(pid_t(launcher.processId()), SIGTERM), 0);
        // This wait and the one for the child add up to 15 seconds, half of the sleep of 30, so a
        // command that simply ran out cannot pass for one that was ended.
        QVERIFY(launcher.waitForFinished(10000));
        if (!displayDies) {
            QCOMPARE(launcher.exitStatus(), QProcess::CrashExit); // ended by the signal it was sent
        }
        // Polled, because the orphaned process may exist for a moment after the launcher has gone.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(child, 0) != 0, 5000);
    }
};

// The test itself opens no window and needs no display; the launcher it starts is what connects to
// the X screen.
QTEST_GUILESS_MAIN(tst_LauncherDesktop)
#include "tst_LauncherDesktop.moc"
