// The whole front-end as a process: command line, the player child, the keys
// that end it, and the picker in front of the player.

#include "SuitePaths.h"
#include "TestFile.h"
#include "VantorRun.h"

#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/prctl.h>

namespace {
const QString fast = "fast=1:lowres=1:skiploopfilter=nonkey";
const QStringList pmtoolBoth{"-n -t 7200 -b 7200", "-n -b 20 -t 120"};

QByteArray usageLine() { return "Usage: vantor [ -d DIR ] [ -- MPLAYER_OPTIONS]\n"; }
}

class tst_vantor : public QObject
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
        QVERIFY(QFile::exists(SuitePaths::programs(QStringLiteral("/vantor/vantor"))));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("diagnostic");
        QTest::newRow("unknown option") << QStringList{"-x"} << QByteArray("invalid option");
        QTest::newRow("-d without value") << QStringList{"-d"} << QByteArray("requires an argument");
        QTest::newRow("-h without value") << QStringList{"-f", "-h"} << QByteArray("requires an argument");
        QTest::newRow("-p without value") << QStringList{"-p"} << QByteArray("requires an argument");
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, diagnostic);
        VantorRun run;
        run.process.setProcessChannelMode(QProcess::SeparateChannels);
        QVERIFY(run.start(QStringList{"-p", "%REC"} + args, false));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 255);
        const QByteArray err = run.process.readAllStandardError();
        QVERIFY2(err.endsWith(usageLine()), err.constData());
        QVERIFY2(err.indexOf(diagnostic) >= 0 && err.indexOf(diagnostic) < err.indexOf("Usage:"), err.constData());
        QVERIFY(run.pmtoolLines().isEmpty());
        QVERIFY(!run.recorded("ready"));
    }

    void playerArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("player");
        QTest::newRow("no arguments") << QStringList{"-p", "%REC"} << QStringList{"mplayer", "-slave", "-identify"};
        QTest::newRow("fast decoding and player options")
            << QStringList{"-p", "%REC", "-f", "--", "-vo", "fbdev", "/mmc/mmca1/a.avi"}
            << QStringList{"mplayer", "-slave", "-identify", "-lavdopts", fast, "-vo", "fbdev", "/mmc/mmca1/a.avi"};
        QTest::newRow("parsing stops at the first non-option")
            << QStringList{"-p", "%REC", "a.avi", "-f"} << QStringList{"mplayer", "-slave", "-identify", "a.avi", "-f"};
        QTest::newRow("the last -p counts") << QStringList{"-p", "/bin/false", "-p", "%REC", "x"}
                                            << QStringList{"mplayer", "-slave", "-identify", "x"};
    }
    void playerArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, player);
        VantorRun run;
        QVERIFY(run.start(args, false));
        QVERIFY(run.waitRecorderReady());
        QCOMPARE(run.playerArgs(), player);
    }

    // The child's start: HOME from -h, standard input on the pipe, descriptors 3
    // to 255 closed even when vantor itself inherited some.
    void playerEnvironment()
    {
        VantorRun run;
        run.leakedFds = {3, 9, 100, 255};
        QVERIFY(run.start({"-h", "%HOME", "-p", "%REC"}, false));
        QVERIFY(run.waitRecorderReady());
        QCOMPARE(run.record("home"), run.home().toUtf8());
        QCOMPARE(run.record("stdin-kind"), QByteArray("fifo"));
        QCOMPARE(run.record("fds"), QByteArray());
        QCOMPARE(run.record("cwd"), QDir(run.tmp.path()).canonicalPath().toUtf8());
        QCOMPARE(run.pmtoolLines(), QStringList{"-n -t 7200 -b 7200"});
    }

    // Keys go to the player in order; the quit key sends "quit", restores the
    // power settings once, and kills a player that does not end by itself.
    void quitSequence()
    {
        VantorRun run;
        QVERIFY(run.start({"-p", "%REC"}));
        QVERIFY(run.waitRecorderReady());
        const int recorder = run.recorderPid();
        QVERIFY(run.key(Qt::Key_Down));
        QVERIFY(run.key(Qt::Key_Return));
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(recorder), 5000);
        QCOMPARE(run.record("stdin"), QByteArray("pausing_keep seek +10\npause\nquit\n"));
        QVERIFY2(!run.recorded("eof"), "the player was not killed");
        QCOMPARE(run.pmtoolLines(), pmtoolBoth);
        const QByteArray out = run.output();
        QVERIFY(out.contains("KEY: 1015\nKEY: 1004\nKEY: 1031\n"));
    }

    // A player that ended by itself is reaped at once; an unlisted key does not
    // notice it has gone, the next listed key ends the front-end.
    void playerThatHasGone()
    {
        VantorRun run;
        run.recordMode = "exit";
        QVERIFY(run.start({"-p", "%REC"}));
        QVERIFY(run.waitRecorderReady());
        const int recorder = run.recorderPid();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(recorder), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(run.process.processId(), true), QList<int>(), 5000);
        QVERIFY(run.key(Qt::Key_5));
        QVERIFY(run.running());
        QCOMPARE(run.pmtoolLines().size(), 1);
        QVERIFY(run.key(Qt::Key_Return));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.pmtoolLines(), pmtoolBoth);
    }

    // A player that stopped reading makes the write fail: it is killed.
    void playerThatStoppedReading()
    {
        VantorRun run;
        run.recordMode = "deaf";
        QVERIFY(run.start({"-p", "%REC"}));
        QVERIFY(run.waitRecorderReady());
        const int recorder = run.recorderPid();
        QVERIFY(run.key(Qt::Key_F1));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        int status = 0;
        QTRY_VERIFY_WITH_TIMEOUT(processGone(recorder, &status), 5000);
        QVERIFY(!run.recorded("woke"));
        if (status)
            QCOMPARE(WTERMSIG(status), SIGKILL);
        QCOMPARE(run.pmtoolLines(), pmtoolBoth);
    }

    void playerThatNeverRan()
    {
        VantorRun run;
        QVERIFY(run.start({"-p", "/bin/false"}));
        // An unlisted key is answered from the event loop, so the player has been
        // started by then; only after that does "no children" mean it has ended.
        QVERIFY(run.key(Qt::Key_5));
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(run.process.processId()), QList<int>(), 5000);
        QVERIFY(run.key(Qt::Key_1));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.pmtoolLines(), pmtoolBoth);
    }

    void pickerCancelled()
    {
        VantorRun run;
        QVERIFY(QDir(run.tmp.path()).mkpath("media/sub"));
        QVERIFY(run.start({"-p", "%REC", "-d", run.path("media")}));
        QVERIFY(run.key(Qt::Key_Escape, "ZSingleSelectDlg"));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(run.pmtoolLines().isEmpty());
        QVERIFY(!run.recorded("ready"));
    }

    // The chosen file, blanks and all, is one argument before the player's own,
    // and the player starts in its folder.
    void pickedFileReachesThePlayer()
    {
        VantorRun run;
        QVERIFY(QDir(run.tmp.path()).mkpath("media/my music"));
        QVERIFY(TestFile::write(run.path("media/my music/a b.wav"), "RIFF"));
        QVERIFY(run.start({"-p", "%REC", "-d", run.path("media"), "--", "-loop", "0"}));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg")); // "my music/"
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg")); // "a b.wav"
        QVERIFY(run.waitRecorderReady());
        QCOMPARE(run.playerArgs(),
                 (QStringList{"mplayer", "-slave", "-identify", run.path("media/my music/a b.wav"), "-loop", "0"}));
        QCOMPARE(run.record("cwd"), QDir(run.path("media/my music")).canonicalPath().toUtf8());
        QCOMPARE(run.pmtoolLines(), QStringList{"-n -t 7200 -b 7200"});
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QCOMPARE(run.record("stdin"), QByteArray("quit\n"));
    }

    // A start folder that can be entered but not read ends the program with
    // status 1 before anything is shown or started.
    void unreadableFolder()
    {
        VantorRun run;
        QVERIFY(QDir(run.tmp.path()).mkpath("locked"));
        QVERIFY(QFile::setPermissions(run.path("locked"), QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Root reads every folder; without these capabilities (gone from the
        // bounding set, so also after exec) it is held to the mode bits as well.
        run.childSetup = [] {
            const bool dropped = prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) == 0
                && prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) == 0;
            if (!dropped && geteuid() == 0)
                _exit(98);
        };
        run.process.setProcessChannelMode(QProcess::SeparateChannels);
        QVERIFY(run.start({"-p", "%REC", "-d", run.path("locked")}, false));
        QVERIFY(run.finished());
        if (run.exitCode() == 98)
            QSKIP("running as root without CAP_SETPCAP: every folder is readable");
        QCOMPARE(run.exitCode(), 1);
        const QByteArray err = run.process.readAllStandardError();
        QVERIFY2(err.contains("vantor: cannot open the folder " + run.path("locked").toUtf8() + ": Permission denied\n"),
                 err.constData());
        QVERIFY(run.pmtoolLines().isEmpty());
        QVERIFY(!run.recorded("ready"));
    }

    // A start folder that is not there, or not a folder: a message names it, and
    // the program ends with status 1 before anything is shown or started.
    void startFolderThatCannotBeListed_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("missing") << "nonexistent" << QByteArray("No such file or directory");
        QTest::newRow("a file") << "file.wav" << QByteArray("Not a directory");
    }
    void startFolderThatCannotBeListed()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, reason);
        VantorRun run;
        QVERIFY(TestFile::write(run.path("file.wav"), "RIFF"));
        run.process.setProcessChannelMode(QProcess::SeparateChannels);
        QVERIFY(run.start({"-p", "%REC", "-d", folder}, false));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 1);
        const QByteArray err = run.process.readAllStandardError();
        QVERIFY2(err.contains("vantor: cannot open the folder " + run.path(folder).toUtf8() + ": " + reason + "\n"),
                 err.constData());
        QVERIFY(run.pmtoolLines().isEmpty());
        QVERIFY(!run.recorded("ready"));
    }

    // Relative -d, -p and -h name what they name from where vantor was started,
    // though the picker has moved the working directory since.
    void relativePaths()
    {
        VantorRun run;
        run.recordMode = "exit";
        QVERIFY(QDir(run.tmp.path()).mkpath("media/sub"));
        QVERIFY(QDir(run.tmp.path()).mkpath("players"));
        QVERIFY(TestFile::write(run.path("media/sub/a.wav"), "RIFF"));
        QVERIFY(QFile::link(SuitePaths::built(QStringLiteral("recording_player")), run.path("players/rec")));
        QVERIFY(run.start({"-p", "players/rec", "-h", "home/", "-d", "media"}));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg")); // "sub/"
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg")); // "a.wav"
        QVERIFY(run.waitRecorderReady());
        QCOMPARE(run.playerArgs(), (QStringList{"mplayer", "-slave", "-identify", run.path("media/sub/a.wav")}));
        QCOMPARE(run.record("home"), run.home().toUtf8());
        QCOMPARE(run.record("cwd"), QDir(run.path("media/sub")).canonicalPath().toUtf8());
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
    }

    // The picked file reaches the player as its bytes, whatever they are.
    void pickedNameAsBytes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.wav");
        QTest::newRow("two bad bytes") << QByteArray("bad\xff\xfe.txt");
        QTest::newRow("cut sequence") << QByteArray("\xc3(");
        QTest::newRow("line break") << QByteArray("a\nb.wav");
        QTest::newRow("UTF-8") << QByteArray("\xd0\xbf\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.ogg");
    }
    void pickedNameAsBytes()
    {
        QFETCH(QByteArray, name);
        VantorRun run;
        run.recordMode = "exit";
        const QByteArray media = QFile::encodeName(run.path("media"));
        QCOMPARE(mkdir(media.constData(), 0755), 0);
        const int fd = open((media + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        close(fd);
        QVERIFY(run.start({"-p", "%REC", "-d", run.path("media")}));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg"));
        QVERIFY(run.waitRecorderReady());
        QCOMPARE(run.record("args"), QByteArray("mplayer\0-slave\0-identify\0", 25) + media + '/' + name + '\0');
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
    }
};

QTEST_GUILESS_MAIN(tst_vantor)
#include "tst_vantor.moc"
