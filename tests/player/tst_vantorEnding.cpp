// How the whole front-end ends when it is not asked to by its quit key: a
// signal, and a player that stopped reading.

#include "VantorRun.h"

#include <QTest>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QStringList pmtoolBoth{"-n -t 7200 -b 7200", "-n -b 20 -t 120"};
}

class tst_vantorEnding : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Players orphaned by an ended vantor come to this process, which can then
        // tell how they ended.
        // qemu-user (the armhf build's tests) has no subreapers.
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
            QSKIP("this kernel (or emulator) cannot make the test a subreaper (PR_SET_CHILD_SUBREAPER)");
    }

    // A signal ends the front-end through the quit sequence: "quit" to the
    // player, the player killed when it does not end within the second, the
    // power settings restored; then the front-end ends by that signal.
    void endsOnSignal_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endsOnSignal()
    {
        QFETCH(int, sig);
        VantorRun run;
        QVERIFY(run.start({"-p", "%REC"}));
        QVERIFY(run.waitRecorderReady());
        const int recorder = run.recorderPid();
        QVERIFY(run.key(Qt::Key_Down));
        QCOMPARE(::kill(pid_t(run.process.processId()), sig), 0);
        QVERIFY(run.finished());
        QCOMPARE(run.process.exitStatus(), QProcess::CrashExit);
        int status = 0;
        QTRY_VERIFY_WITH_TIMEOUT(processGone(recorder, &status), 5000);
        QCOMPARE(run.record("stdin"), QByteArray("pausing_keep seek +10\nquit\n"));
        QVERIFY2(!run.recorded("eof"), "the player was not killed");
        QCOMPARE(run.pmtoolLines(), pmtoolBoth);
    }

    // A player that stops reading (stopped with SIGSTOP, its pipe full) never
    // freezes the window: every key is still handled at once. Once it has taken
    // nothing for a while it is killed and the front-end ends.
    void stuckPlayer()
    {
        VantorRun run;
        QVERIFY(run.start({"-p", "%REC"}));
        QVERIFY(run.waitRecorderReady());
        const int recorder = run.recorderPid();
        QCOMPARE(::kill(recorder, SIGSTOP), 0);
        // A second writer of the same pipe fills it up.
        const int filler = open(QByteArray("/proc/" + QByteArray::number(recorder) + "/fd/0").constData(),
                                O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(filler >= 0);
        const QByteArray block(4096, ' ');
        while (::write(filler, block.constData(), size_t(block.size())) > 0) {
        }
        QCOMPARE(errno, EAGAIN);
        close(filler);
        for (int i = 0; i < 20; ++i)
            QVERIFY(run.key(Qt::Key_Down));
        QVERIFY(run.key(Qt::Key_5));
        QVERIFY(run.running());
        QVERIFY(run.finished(15000));
        QCOMPARE(run.exitCode(), 0);
        int status = 0;
        QTRY_VERIFY_WITH_TIMEOUT(processGone(recorder, &status), 5000);
        if (status)
            QCOMPARE(WTERMSIG(status), SIGKILL);
        QCOMPARE(run.pmtoolLines(), pmtoolBoth);
    }

    // A front-end killed outright (no quit sequence can run) takes the player
    // with it.
    void killedFrontEndTakesThePlayerAlong()
    {
        VantorRun run;
        run.recordMode = "deaf"; // it would sleep for a minute
        QVERIFY(run.start({"-p", "%REC"}));
        QVERIFY(run.waitRecorderReady());
        const int recorder = run.recorderPid();
        run.process.kill();
        QVERIFY(run.finished());
        int status = 0;
        QTRY_VERIFY_WITH_TIMEOUT(processGone(recorder, &status), 5000);
        if (status)
            QCOMPARE(WTERMSIG(status), SIGTERM);
        QVERIFY(!run.recorded("woke"));
    }
};

QTEST_GUILESS_MAIN(tst_vantorEnding)
#include "tst_vantorEnding.moc"
