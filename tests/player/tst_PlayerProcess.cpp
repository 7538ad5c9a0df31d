// The player child in this process: its end learnt through a pidfd (or the
// self-pipe where there is none) and reaped at once, its output copied on
// unchanged, a start that fails told as such.

#include "PlayerProcess.h"
#include "PlayerState.h"
#include "StdoutCapture.h"
#include "SuitePaths.h"
#include "TestFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool reapedAlready(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}
}

class tst_PlayerProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        qputenv("RECORD_DIR", m_tmp.path().toUtf8());
    }

    void cleanup()
    {
        if (pipeFd >= 0)
            close(pipeFd);
        pipeFd = -1;
        playerPid = 0;
    }

    // A player that ends at once is reaped from the event loop; no zombie stays.
    void playerThatEndsAtOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pidfd") << int(ZChildWatcher::Pidfd);
        QTest::newRow("self-pipe") << int(ZChildWatcher::SignalPipe);
    }
    void playerThatEndsAtOnce()
    {
        QFETCH(int, mode);
        qputenv("RECORD_MODE", "exit");
        PlayerProcess player(nullptr, ZChildWatcher::Mode(mode));
        QSignalSpy ended(&player, &PlayerProcess::ended);
        QVERIFY(player.start(QFile::encodeName(SuitePaths::built(QStringLiteral("recording_player"))), {"mplayer", "-slave"}, "/"));
        QVERIFY(playerPid > 0);
        QCOMPARE(int(player.reapingMode()), mode);
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), W_EXITCODE(0, 0));
        QVERIFY(player.hasEnded());
        QVERIFY(reapedAlready(playerPid));
        QCOMPARE(player.startError(), 0);
        // The command pipe never blocks and does not leak into other programs.
        QVERIFY(fcntl(pipeFd, F_GETFL) & O_NONBLOCK);
        QVERIFY(fcntl(pipeFd, F_GETFD) & FD_CLOEXEC);
        QCOMPARE(::write(pipeFd, "x\n", 2), ssize_t(-1));
        QCOMPARE(errno, EPIPE);
    }

    // What the player prints reaches our standard output byte for byte, and the
    // status display sees the same bytes, all of them before the end.
    void outputCopiedUnchanged()
    {
        const QString script = m_tmp.filePath("talker.sh");
        QVERIFY(TestFile::write(script, "#!/bin/sh\nprintf 'Playing caf\\351.wav.\\nA:   1.0 (01.0) of 2.0 (2.0)\\033[J\\r'\n"
                                        "head -c 200000 /dev/zero | tr '\\0' 'z'\nprintf '\\nExiting... (End of file)\\n'\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QByteArray seen;
        QByteArray copied;
        {
            StdoutCapture out;
            PlayerProcess player;
            connect(&player, &PlayerProcess::output, this, [&seen](const QByteArray &b) { seen += b; });
            QByteArray seenAtEnd;
            connect(&player, &PlayerProcess::ended, this, [&] { seenAtEnd = seen; });
            QSignalSpy ended(&player, &PlayerProcess::ended);
            QVERIFY(player.start(QFile::encodeName(script), {"talker"}, "/"));
            QVERIFY(ended.wait(5000));
            copied = out.text();
            QCOMPARE(seenAtEnd, seen);
        }
        const QByteArray expected = "Playing caf\xe9.wav.\nA:   1.0 (01.0) of 2.0 (2.0)\x1b[J\r" + QByteArray(200000, 'z')
            + "\nExiting... (End of file)\n";
        QCOMPARE(seen.size(), expected.size());
        QVERIFY(seen == expected);
        QVERIFY(copied == expected);
    }

    void playerThatCannotStart()
    {
        PlayerProcess player;
        QSignalSpy ended(&player, &PlayerProcess::ended);
        QVERIFY(player.start(QFile::encodeName(m_tmp.filePath("no-such-player")), {"mplayer"}, "/"));
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.at(0).at(0).toInt(), W_EXITCODE(127, 0));
        QCOMPARE(player.startError(), ENOENT);
        QVERIFY(reapedAlready(playerPid));
    }

    // kill() ends a player that keeps running; waitForEnd() waits for it.
    void killAndWait()
    {
        qputenv("RECORD_MODE", "deaf");
        PlayerProcess player;
        QSignalSpy ended(&player, &PlayerProcess::ended);
        QVERIFY(player.start(QFile::encodeName(SuitePaths::built(QStringLiteral("recording_player"))), {"mplayer"}, "/"));
        QVERIFY(!player.waitForEnd(QDeadlineTimer(50)));
        player.kill();
        QVERIFY(player.waitForEnd(QDeadlineTimer(5000)));
        QCOMPARE(ended.size(), 1);
        QVERIFY(WIFSIGNALED(ended.at(0).at(0).toInt()));
        QCOMPARE(WTERMSIG(ended.at(0).at(0).toInt()), SIGKILL);
        player.kill(); // reaped: nothing is sent to whoever has the number now
    }
};

QTEST_GUILESS_MAIN(tst_PlayerProcess)
#include "tst_PlayerProcess.moc"
