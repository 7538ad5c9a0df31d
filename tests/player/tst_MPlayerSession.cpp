// vantor driving the real MPlayer in slave mode, sound and picture off, on a
// tone the test writes itself. MPlayer's status lines ("A:  12.3 (12.3) of
// 25.0") tell where playback is.

#include "MediaFiles.h"
#include "SuitePaths.h"
#include "VantorRun.h"
#include "VirtualDisplay.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include <fcntl.h>

class tst_MPlayerSession : public QObject
{
    Q_OBJECT

    QString m_mplayer;

    // Starts vantor on the real player with a tone of the given length.
    bool startOn(VantorRun &run, int seconds)
    {
        const QString tone = run.path("tone.wav");
        if (QProcess::execute(SuitePaths::built(QStringLiteral("tonewav")), {tone, QString::number(seconds)}) != 0)
            return false;
        return run.start({"-p", m_mplayer, "-h", "%HOME", "--", "-ao", "null", "-vo", "null", tone});
    }

    // The same on an X screen of its own, where the window can be looked at.
    bool startOnScreen(VantorRun &run, VirtualDisplay &screen, int seconds)
    {
        if (!screen.start())
            return false;
        run.extraEnv.insert("DISPLAY", screen.display());
        run.extraEnv.insert("QT_QPA_PLATFORM", "xcb");
        return startOn(run, seconds);
    }

    // The one MPlayer that vantor runs.
    static int mplayerOf(VantorRun &run)
    {
        const QList<int> children = childProcesses(run.process.processId());
        return children.size() == 1 ? children.first() : -1;
    }

    // The window title's position, in whole seconds ("... - 0:12 / 0:40"); -1 without one.
    static int titleSeconds(const QString &title)
    {
        static const QRegularExpression time(" - ([0-9]+):([0-9]{2}) / ");
        const QRegularExpressionMatch m = time.match(title);
        return m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1;
    }

    // The positions MPlayer reported from offset on in the output.
    static QList<double> positions(const QByteArray &output, qsizetype offset = 0)
    {
        static const QRegularExpression status("A:\\s*([0-9]+\\.[0-9])");
        QList<double> result;
        auto it = status.globalMatch(QString::fromLatin1(output.mid(offset)));
        while (it.hasNext())
            result << it.next().captured(1).toDouble();
        return result;
    }

    static QRect screenGeometry(const VirtualDisplay &screen, const QString &window)
    {
        const QStringList lines = screen.xdotool({"getwindowgeometry", "--shell", window}).split('\n');
        auto value = [&lines](const QString &key) {
            for (const QString &l : lines) {
                if (l.startsWith(key + '='))
                    return l.mid(key.size() + 1).toInt();
            }
            return 0;
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    static bool reached(VantorRun &run, qsizetype offset, const std::function<bool(double)> &test)
    {
        for (QDeadlineTimer t(5000); !t.hasExpired();) {
            for (double p : positions(run.output(), offset)) {
                if (test(p))
                    return true;
            }
            run.process.waitForReadyRead(100);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        m_mplayer = QStandardPaths::findExecutable("mplayer");
        QVERIFY2(!m_mplayer.isEmpty(), "mplayer is not installed (scripts/setup.sh installs it)");
    }

    // Seek keys move the position MPlayer reports; the quit key makes it say so
    // and end, and the front-end ends with it.
    void keysReachThePlayer()
    {
        VantorRun run;
        QVERIFY(startOn(run, 40));
        QVERIFY2(reached(run, 0, [](double) { return true; }), run.output().constData());
        const double start = positions(run.output()).last();
        QVERIFY(start < 10);

        qsizetype mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Down)); // seek +10
        QVERIFY2(reached(run, mark, [start](double p) { return p >= start + 9; }), run.output().mid(mark).constData());
        const double forward = positions(run.output()).last();

        mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Up)); // seek -10
        QVERIFY(reached(run, mark, [forward](double p) { return p <= forward - 9; }));

        mark = run.output().size();
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(run.output().mid(mark).contains("Exiting... (Quit)"), run.output().mid(mark).constData());
        QVERIFY(QFile::exists(run.home() + ".mplayer")); // it ran with HOME from -h
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }

    // At the end of the file MPlayer ends by itself; the front-end is left
    // without a zombie and ends at the next key that writes a command.
    void endOfFileEndsAtTheNextKey()
    {
        VantorRun run;
        QVERIFY(startOn(run, 20));
        QVERIFY(reached(run, 0, [](double) { return true; }));
        QVERIFY(run.key(Qt::Key_Right)); // seek +60, past the end
        for (QDeadlineTimer t(5000); !t.hasExpired() && !run.output().contains("Exiting... (End of file)");)
            run.process.waitForReadyRead(100);
        QVERIFY2(run.output().contains("Exiting... (End of file)"), run.output().constData());
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(run.process.processId()), QList<int>(), 5000);
        QVERIFY(run.running());
        QVERIFY(run.key(Qt::Key_Return));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
    }

    // A relative start folder: the file picked in a sub-folder plays.
    void relativeStartFolderPlays()
    {
        VantorRun run;
        QVERIFY(QDir(run.tmp.path()).mkpath("media/sub"));
        QCOMPARE(QProcess::execute(SuitePaths::built(QStringLiteral("tonewav")), {run.path("media/sub/tone.wav"), "20"}), 0);
        QVERIFY(run.start({"-p", m_mplayer, "-h", "%HOME", "-d", "media", "--", "-ao", "null", "-vo", "null"}));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg")); // "sub/"
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg")); // "tone.wav"
        QVERIFY2(reached(run, 0, [](double) { return true; }), run.output().constData());
        QVERIFY(run.output().contains("Playing " + run.path("media/sub/tone.wav").toUtf8() + ".\n"));
        QVERIFY2(!run.output().contains("File not found"), run.output().constData());
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
    }

    // SIGTERM ends MPlayer with the front-end: it is told to quit, and the
    // power settings are restored.
    void signalEndsThePlayerToo()
    {
        VantorRun run;
        QVERIFY(startOn(run, 40));
        QVERIFY(reached(run, 0, [](double) { return true; }));
        const int mplayer = mplayerOf(run);
        QVERIFY(mplayer > 0);
        QCOMPARE(::kill(pid_t(run.process.processId()), SIGTERM), 0);
        QVERIFY(run.finished());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(mplayer), 5000);
        QVERIFY2(run.output().contains("Exiting... (Quit)"), run.output().right(300).constData());
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }

    // Closing the window as a window manager does ends MPlayer with it.
    void windowManagerCloseEndsThePlayerToo()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        VirtualDisplay screen;
        VantorRun run;
        QVERIFY(startOnScreen(run, screen, 40));
        QVERIFY(reached(run, 0, [](double) { return true; }));
        const int mplayer = mplayerOf(run);
        QVERIFY(mplayer > 0);
        const QString window = screen.waitForWindow(run.process);
        QVERIFY(!window.isEmpty());
        QProcess close;
        close.setProcessEnvironment(screen.environment());
        close.start(SuitePaths::built(QStringLiteral("wm_close")), {window});
        QVERIFY(close.waitForFinished(5000));
        QCOMPARE(close.exitCode(), 0);
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(mplayer), 5000);
        QVERIFY2(run.output().contains("Exiting... (Quit)"), run.output().right(300).constData());
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }

    // What the window shows follows MPlayer: paused after the pause key at the
    // position MPlayer reports, moved by a seek, playing again after the key.
    void statusFollowsThePlayer()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        VirtualDisplay screen;
        VantorRun run;
        QVERIFY(startOnScreen(run, screen, 40));
        QVERIFY(reached(run, 0, [](double) { return true; }));
        const QString window = screen.waitForWindow(run.process);
        QVERIFY(!window.isEmpty());
        auto title = [&] { return screen.xdotool({"getwindowname", window}); };
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith("tone.wav - Playing - "), 5000);

        qsizetype mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Return));
        for (QDeadlineTimer t(5000); !t.hasExpired() && !run.output().mid(mark).contains("=====  PAUSE  =====");)
            run.process.waitForReadyRead(100);
        QVERIFY(run.output().mid(mark).contains("=====  PAUSE  ====="));
        const int pausedAt = int(positions(run.output()).last());
        QTRY_COMPARE_WITH_TIMEOUT(title().section(" - ", 0, 1), QString("tone.wav - Paused"), 5000);
        QCOMPARE(titleSeconds(title()), pausedAt);

        mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Down)); // seek +10, staying paused
        QVERIFY(reached(run, mark, [pausedAt](double p) { return p >= pausedAt + 9; }));
        const int seekedTo = int(positions(run.output()).last());
        QTRY_COMPARE_WITH_TIMEOUT(titleSeconds(title()), seekedTo, 5000);
        QVERIFY(title().contains(" - Paused - "));

        QVERIFY(run.key(Qt::Key_Return));
        QTRY_VERIFY_WITH_TIMEOUT(title().contains(" - Playing - "), 5000);
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
    }

    // With a window manager (openbox) the picture plays inside vantor's own
    // window: no window of MPlayer's takes the focus, so nothing pauses the
    // player, and keys typed on the display reach vantor.
    void videoKeepsTheKeypadUnderAWindowManager()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (openbox.isEmpty())
            QSKIP("needs openbox (scripts/setup.sh installs it)");
        VirtualDisplay screen;
        QVERIFY(screen.start());
        QProcess wm;
        wm.setProcessEnvironment(screen.environment());
        wm.start(openbox, {"--sm-disable"});
        QVERIFY(wm.waitForStarted());
        // Ready once it answers for the desktops it manages.
        auto managing = [&screen] {
            QProcess query;
            query.setProcessEnvironment(screen.environment());
            query.start("xdotool", {"get_desktop"});
            return query.waitForFinished(5000) && query.exitCode() == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(managing(), 10000);
        VantorRun run;
        const QString video = run.path("video.y4m");
        QVERIFY(MediaFiles::writeVideo(video, 40));
        run.extraEnv.insert("DISPLAY", screen.display());
        run.extraEnv.insert("QT_QPA_PLATFORM", "xcb");
        QVERIFY(run.start({"-p", m_mplayer, "-h", "%HOME", "--", "-ao", "null", "-vo", "x11", video}));
        const QString window = screen.waitForWindow(run.process);
        QVERIFY(!window.isEmpty());
        // The window manager makes vantor's window the active one.
        QTRY_COMPARE_WITH_TIMEOUT(screen.xdotool({"getactivewindow"}), window, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run.output().contains("VO: [x11]"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run.output().contains("ANS_time_pos="), 10000);
        const int mplayer = mplayerOf(run);
        QVERIFY(mplayer > 0);
        QCOMPARE(screen.windowsOf(mplayer), QStringList());
        QTest::qWait(1500);
        QCOMPARE(screen.xdotool({"getactivewindow"}), window);
        QVERIFY2(!run.output().contains("FOCUS LOST"), run.output().right(500).constData());
        const QList<double> before = answeredPositions(run.output());
        QVERIFY(!before.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(answeredPositions(run.output()).last() >= before.last() + 1, 5000); // it plays

        // Keys of the display, with the pointer over the picture too.
        const QRect area = screenGeometry(screen, window);
        screen.xdotool({"mousemove", QString::number(area.center().x()), QString::number(area.center().y())});
        const qsizetype mark = run.output().size();
        const double at = answeredPositions(run.output()).last();
        screen.key("Down");
        QTRY_VERIFY_WITH_TIMEOUT(run.output().mid(mark).contains("KEY: 1015"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(answeredPositions(run.output(), mark).value(0, -1) >= 0
                                     && answeredPositions(run.output(), mark).last() >= at + 9,
                                 5000);
        screen.key("Return"); // vantor's pause key, not MPlayer's own "next file"
        QTRY_VERIFY_WITH_TIMEOUT(run.output().mid(mark).contains("ANS_pause=yes"), 5000);
        QVERIFY(run.running());
        QTRY_COMPARE_WITH_TIMEOUT(screen.xdotool({"getwindowname", window}).section(" - ", 0, 1),
                                  QString("video.y4m - Paused"), 5000);
        screen.key("F2");
        // The key's wait runs the event loop, which may already have seen the end.
        QTRY_COMPARE_WITH_TIMEOUT(run.process.state(), QProcess::NotRunning, 10000);
        QCOMPARE(run.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(mplayer), 5000);
        wm.terminate();
        wm.waitForFinished(5000);
    }

    // The X server going away ends vantor through its quit sequence: MPlayer is
    // told to quit and the second power-tool line runs.
    void displayLossRunsTheQuitSequence()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        auto screen = std::make_unique<VirtualDisplay>();
        VantorRun run;
        QVERIFY(startOnScreen(run, *screen, 40));
        QVERIFY(reached(run, 0, [](double) { return true; }));
        const int mplayer = mplayerOf(run);
        QVERIFY(mplayer > 0);
        screen.reset();
        QVERIFY(run.finished());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(mplayer), 5000);
        QVERIFY2(run.output().contains("Exiting... (Quit)"), run.output().right(500).constData());
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }

    // A standard output that nobody reads (a full pipe) never stops vantor:
    // keys are still handled, the quit key ends it, and what was dropped is
    // said once on standard error.
    void fullStandardOutputDoesNotFreeze()
    {
        VantorRun run;
        run.childSetup = [] {
            int fds[2];
            if (pipe(fds) != 0)
                return;
            fcntl(fds[1], F_SETFL, O_NONBLOCK);
            static const char block[4096] = {};
            while (write(fds[1], block, sizeof block) > 0) {
            }
            fcntl(fds[1], F_SETFL, 0);
            dup2(fds[1], 1);
        };
        QVERIFY(startOn(run, 40));
        for (int i = 0; i < 20; ++i)
            QVERIFY(run.key(i % 2 ? Qt::Key_Up : Qt::Key_Down));
        QTest::qWait(2000);
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished(5000));
        QCOMPARE(run.exitCode(), 0);
        const QByteArray errors = run.output();
        QVERIFY2(errors.contains("bytes of standard output were dropped"), errors.right(500).constData());
        QCOMPARE(errors.count("bytes of standard output were dropped"), 1);
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }
};

QTEST_GUILESS_MAIN(tst_MPlayerSession)
#include "tst_MPlayerSession.moc"
