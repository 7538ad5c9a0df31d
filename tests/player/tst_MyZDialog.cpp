// The key window in this process, writing into a pipe the test reads: the bytes
// of every key in both modes, the flags, focus loss and the power tool. What
// ends the process (the quit key, a failed write) is in tst_vantor.

#include "FolderPlaylist.h"
#include "KeyDriver.h"
#include "MyZDialog.h"
#include "PlayerState.h"
#include "PlayerStatusView.h"
#include "RecordingPmtool.h"
#include "StdoutCapture.h"
#include "SuitePaths.h"
#include "VantorTexts.h"
#include "VideoArea.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether the application was told to quit: a quit makes every later event loop
// return at once.
bool quitRequested()
{
    // The timer ends the loop with 7, so any other result means exec() came back without waiting
    // for it, which is what it does after a quit. The lambda is tied to the loop, so it cannot run
    // once the loop is gone.
    QEventLoop loop;
    QTimer::singleShot(1, &loop, [&loop] { loop.exit(7); });
    return loop.exec() != 7;
}

// One key and what it must cause: the code printed in hex on stdout, then the exact bytes for the
// player with menuMode 0 and with menuMode 1. The trailing newline belongs to the expected bytes.
struct Command
{
    Qt::Key key;
    int handsetCode;
    const char *playing;
    const char *inMenu;
};

// The two columns differ only for the arrows, F1, F9 and F11. In the menu the arrows are turned a
// quarter counterclockwise: Up sends left, Left sends down, Down sends right and Right sends up.
// Return is the one entry without the pausing_keep prefix, because its command is itself the pause
// toggle.
const Command commands[] = {
    {Qt::Key_1, 0x31, "pausing_keep sub_delay -0.1\n", "pausing_keep sub_delay -0.1\n"},
    {Qt::Key_2, 0x32, "pausing_keep sub_delay 0.1\n", "pausing_keep sub_delay 0.1\n"},
    {Qt::Key_3, 0x33, "pausing_keep audio_delay -0.1\n", "pausing_keep audio_delay -0.1\n"},
    {Qt::Key_4, 0x34, "pausing_keep audio_delay 0.1\n", "pausing_keep audio_delay 0.1\n"},
    {Qt::Key_Return, 0x1004, "pause\n", "pause\n"},
    {Qt::Key_Enter, 0x1005, "pausing_keep osd\n", "pausing_keep osd\n"},
    {Qt::Key_Left, 0x1012, "pausing_keep seek -60\n", "pausing_keep menu down\n"},
    {Qt::Key_Up, 0x1013, "pausing_keep seek -10\n", "pausing_keep menu left\n"},
    {Qt::Key_Right, 0x1014, "pausing_keep seek +60\n", "pausing_keep menu up\n"},
    {Qt::Key_Down, 0x1015, "pausing_keep seek +10\n", "pausing_keep menu right\n"},
    {Qt::Key_PageUp, 0x1016, "pausing_keep volume 1\n", "pausing_keep volume 1\n"},
    {Qt::Key_PageDown, 0x1017, "pausing_keep volume -1\n", "pausing_keep volume -1\n"},
    {Qt::Key_F1, 0x1030, "pausing_keep menu main\n", "pausing_keep menu hide\n"},
    {Qt::Key_F3, 0x1032, "pausing_keep frame_step\n", "pausing_keep frame_step\n"},
    {Qt::Key_F9, 0x1038, "pausing_keep seek -600\n", "pausing_keep menu ok\n"},
    {Qt::Key_F11, 0x103a, "pausing_keep seek +600\n", "pausing_keep menu cancel\n"},
    {Qt::Key_F25, 0x1048, "pausing_keep mute\n", "pausing_keep mute\n"},
};
}

// A test usually builds its own window, feeds it keys or player text, and checks the pipe, the
// global flags, stdout or the status view. QtTest calls init() and cleanup() around every data
// row, so no row sees the pipe or flags of the one before.
class tst_MyZDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Members are built in declaration order, so m_tmp must stay above this one: both paths are
    // taken from it.
    RecordingPmtool m_pmtool{m_tmp.filePath("pmtool"), m_tmp.filePath("pmtool.log")};
    int m_readEnd = -1;
    int m_writeEnd = -1;

    // Drains the pipe and returns what arrived since the previous call. The read end is
    // non-blocking, so an empty pipe ends the loop with -1 instead of hanging; that is also how a
    // test shows that nothing was sent.
    QByteArray sent()
    {
        QByteArray bytes;
        char buf[512];
        ssize_t n;
        while ((n = read(m_readEnd, buf, sizeof buf)) > 0)
            bytes.append(buf, n);
        return bytes;
    }

    QStringList pmtoolLines() const { return m_pmtool.lines(); }

private slots:
    // The texts compared are those of English.lng.
    void initTestCase()
    {
        VantorTexts::load(SuitePaths::programs(QStringLiteral("/vantor/")), QStringLiteral("English.lng"));
        QVERIFY(m_pmtool.install());
        // Putting the temporary directory first makes a search of PATH for pmtool find the
        // recording one before any that is installed.
        qputenv("PATH", m_tmp.path().toUtf8() + ":" + qgetenv("PATH"));
    }

    // pipeFd, playerPid, menuMode and paused are globals that outlive a window, so each row has to
    // set them back before it builds one.
    void init()
    {
        int fds[2];
        QCOMPARE(pipe(fds), 0);
        m_readEnd = fds[0];
        m_writeEnd = fds[1];
        // Only the read end is made non-blocking here. The write end keeps the default, and
        // fullPipeQueues() changes it for itself.
        fcntl(m_readEnd, F_SETFL, O_NONBLOCK);
        pipeFd = m_writeEnd;
        playerPid = 0;
        menuMode = 0;
        paused = 0;
        // The log is shared by all rows and every window adds to it. Without this the line counts
        // compared below would include earlier windows.
        m_pmtool.clear();
    }

    void cleanup()
    {
        close(m_readEnd);
        close(m_writeEnd);
        pipeFd = -1;
        // Checked last, since a failing QVERIFY returns at once and would leave the descriptors
        // open. A quit request would also upset every later test that runs an event loop.
        QVERIFY(!quitRequested());
    }

    void window()
    {
        MyZDialog w;
        QCOMPARE(w.metaObject()->className(), "MyZDialog");
        QCOMPARE(w.metaObject()->superClass()->className(), "ZKbMainWidget");
        QCOMPARE(w.objectName(), QString("ZMainWidget"));
        QVERIFY(w.getFullScreenMode());
        w.show();
        QCOMPARE(w.size(), QSize(240, 320));
    }

    void powerToolRunsOnceEachWay()
    {
        // On the heap, so that the destructor can be run in the middle of the test and its effect
        // on the log compared.
        auto *w = new MyZDialog;
        // The first call comes from the constructor: it is already logged before show().
        QCOMPARE(pmtoolLines(), QStringList{"-n -t 7200 -b 7200"});
        w->show();
        KeyDriver::click(w, Qt::Key_Down);
        QCOMPARE(pmtoolLines().size(), 1);
        delete w;
        // Deleting the window adds exactly one more line, with other arguments. The key press in
        // between added none.
        QCOMPARE(pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
        QCOMPARE(sent(), QByteArray("pausing_keep seek +10\n"));
    }

    void keyCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        // Crosses the table with both modes: 17 keys give 34 rows, named for instance "1012 in
        // mode 1".
        for (const Command &c : commands) {
            for (int mode : {0, 1}) {
                const QByteArray line = mode ? c.inMenu : c.playing;
                QTest::addRow("%x in mode %d", c.handsetCode, mode) << int(c.key) << c.handsetCode << mode << line;
            }
        }
    }
    void keyCommands()
    {
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        MyZDialog w;
        w.show();
        // The mode is set directly, so no F1 press leaves extra bytes in the pipe or extra text on
        // stdout.
        menuMode = mode;
        StdoutCapture out;
        KeyDriver::click(&w, key);
        QCOMPARE(out.text(), "KEY: " + QByteArray::number(code, 16) + "\n");
        QCOMPARE(sent(), bytes);
        // init() left paused at 0, so Return must bring it to 1 and any other key must leave it at
        // 0.
        QCOMPARE(paused, key == Qt::Key_Return ? 1 : 0);
        // F1 is the only key here that changes the mode: 0 becomes 1 and 1 becomes 0.
        QCOMPARE(menuMode, key == Qt::Key_F1 ? 1 - mode : mode);
    }

    void menuKeySwitchesTheArrows()
    {
        MyZDialog w;
        w.show();
        // The same Left key is pressed once in each mode. The first F1 opens the menu, so Left
        // sends "menu down"; the second hides it, so Left seeks by -60 again.
        for (int key : {Qt::Key_F1, Qt::Key_Left, Qt::Key_F1, Qt::Key_Left})
            KeyDriver::click(&w, key);
        QCOMPARE(sent(), QByteArray("pausing_keep menu main\npausing_keep menu down\n"
                                    "pausing_keep menu hide\npausing_keep seek -60\n"));
        QCOMPARE(menuMode, 0);
    }

    void flagsFlip_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("pause from 0") << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("pause from 1") << int(Qt::Key_Return) << 1 << 0;
        // Any nonzero value counts as set, so 7 must become 0. Flipping by 1 - value would give
        // -6, which the rows with 0 and 1 alone would not reveal.
        QTest::newRow("pause from a stray value") << int(Qt::Key_Return) << 7 << 0;
        QTest::newRow("menu from 1") << int(Qt::Key_F1) << 1 << 0;
        QTest::newRow("menu from a stray value") << int(Qt::Key_F1) << -1 << 0;
    }
    void flagsFlip()
    {
        QFETCH(int, key);
        QFETCH(int, before);
        QFETCH(int, after);
        // A reference to whichever global the key flips, so one body serves both the pause and the
        // menu rows.
        int &flag = key == Qt::Key_Return ? paused : menuMode;
        flag = before;
        MyZDialog w;
        w.show();
        KeyDriver::click(&w, key);
        QCOMPARE(flag, after);
    }

    void autoRepeatSendsEveryPress()
    {
        MyZDialog w;
        w.show();
        // The first press is a plain one and the next two are marked as auto-repeat. A single
        // release follows, so the three commands must come from the presses.
        for (int i = 0; i < 3; ++i)
            KeyDriver::press(&w, Qt::Key_Right, i > 0);
        KeyDriver::release(&w, Qt::Key_Right);
        QCOMPARE(sent(), QByteArray("pausing_keep seek +60\n").repeated(3));
    }

    // Keys outside the table only print; they neither write nor notice a
    // player that has gone. The soft-key stand-ins are not taken by the base.
    void unlistedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("playerGone");
        QTest::newRow("5") << int(Qt::Key_5) << 0x35 << false;
        QTest::newRow("5 with the player gone") << int(Qt::Key_5) << 0x35 << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0x1000 << false;
        QTest::newRow("F10 with the player gone") << int(Qt::Key_F10) << 0x1039 << true;
    }
    void unlistedKeys()
    {
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(bool, playerGone);
        // Minus one in pipeFd stands for a player that has gone. m_writeEnd still holds the real
        // descriptor, so cleanup() can close it.
        if (playerGone)
            pipeFd = -1;
        MyZDialog w;
        w.show();
        StdoutCapture out;
        KeyDriver::click(&w, key);
        QCOMPARE(out.text(), "KEY: " + QByteArray::number(code, 16) + "\n");
        QCOMPARE(sent(), QByteArray());
        QVERIFY(w.isVisible());
        QVERIFY(!quitRequested());
    }

    void quitKeyWithoutPipeDoesNothing()
    {
        MyZDialog w;
        w.show();
        // Cleared only after the window is up, so the key press is the first thing to meet the
        // missing pipe.
        pipeFd = -1;
        KeyDriver::click(&w, Qt::Key_F2);
        QCOMPARE(sent(), QByteArray());
        QVERIFY(w.isVisible());
        QVERIFY(!quitRequested());
        // The single line is the one from the constructor. A second would mean that the window had
        // already been taken down.
        QCOMPARE(pmtoolLines().size(), 1);
    }

    // Losing the focus pauses once; gaining it back sends nothing; the pause
    // key then resumes.
    void focusLossPausesOnce()
    {
        MyZDialog w;
        QWidget other;
        // Capturing starts before the window is shown, so that the messages about focus are in the
        // text compared at the end.
        StdoutCapture out;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.hasFocus());
        // One call takes the focus away and brings it back, so the next sent() covers both
        // directions: a single pause line proves that the return added nothing.
        auto away = [&] {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        };
        away();
        QCOMPARE(sent(), QByteArray("pausing_keep pause\n"));
        QCOMPARE(paused, 1);
        // With paused already 1 the second loss writes nothing, yet it is still printed, which is
        // why FOCUS LOST appears twice below.
        away();
        QCOMPARE(sent(), QByteArray());
        // Return sends its toggle and sets the flag back to 0. That works only because the focus
        // loss had recorded its pause in the same flag.
        KeyDriver::click(&w, Qt::Key_Return);
        QCOMPARE(sent(), QByteArray("pause\n"));
        QCOMPARE(paused, 0);
        QCOMPARE(out.text(), QByteArray("FOCUS LOST\nFOCUS LOST\nKEY: 1004\n"));
    }

    // The mute key has desktop stand-ins: the media key and M.
    void muteStandIns_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("mute media key") << int(Qt::Key_VolumeMute);
        QTest::newRow("M") << int(Qt::Key_M);
    }
    void muteStandIns()
    {
        QFETCH(int, key);
        MyZDialog w;
        w.show();
        StdoutCapture out;
        KeyDriver::click(&w, key);
        QCOMPARE(out.text(), QByteArray("KEY: 1048\n"));
        QCOMPARE(sent(), QByteArray("pausing_keep mute\n"));
    }

    // The window shows what the player tells, and why it ended; once playback
    // runs it asks for the player's properties without changing its state.
    void showsThePlayersOutput()
    {
        MyZDialog w;
        w.show();
        const PlayerStatusView *view = w.statusView();
        QCOMPARE(view->stateText(), QString::fromUtf8("Starting\u2026"));
        w.playerOutput("Playing /m/Tone 440 Hz.wav.\nID_LENGTH=20.00\nID_CLIP_INFO_NAME0=Title\nID_CLIP_INFO_VALUE0=Tone\n"
                       "Starting playback...\n");
        const QByteArray asked = sent();
        // Built from the list the view itself polls, so the test follows when a property is added
        // or moved.
        QByteArray expected;
        for (const QByteArray &name : PlayerStatus::polledProperties())
            expected += "pausing_keep_force get_property " + name + '\n';
        QCOMPARE(asked, expected);
        w.playerOutput("ANS_time_pos=12.3\nANS_length=20.0\nANS_pause=no\nANS_volume=90.9\nANS_mute=no\n");
        QCOMPARE(view->fileText(), QString("Tone 440 Hz.wav"));
        QCOMPARE(view->metadataText(), QString("Tone"));
        QCOMPARE(view->timeText(), QString("0:12 / 0:20"));
        // The bar counts in thousandths of the length: 12.3 of 20.0 seconds is 0.615, hence 615.
        // The time text drops the fraction and shows 0:12.
        QCOMPARE(view->barValue(), 615);
        QCOMPARE(view->stateText(), QString::fromUtf8("\u25B6 Playing"));
        // The volume is rounded, not cut: 90.9 is shown as 91.
        QCOMPARE(view->soundText(), QString("Volume 91 %"));
        QCOMPARE(w.windowTitle(), QString("Tone 440 Hz.wav - Playing - 0:12 / 0:20"));
        KeyDriver::click(&w, Qt::Key_Return);
        QByteArray got;
        // The condition is evaluated again and again while events run, and each round adds what
        // has arrived. The 6 is the length of "pause\n", so the wait lasts until the key's command
        // and one full new round of questions are in.
        QTRY_VERIFY((got += sent()).size() >= expected.size() + 6);
        // Only the beginning is compared, because a further round may have started by the time the
        // wait ends.
        QVERIFY2(got.startsWith("pause\n" + expected), got.constData());
        w.playerOutput("ANS_time_pos=12.4\nANS_length=20.0\nANS_pause=yes\nANS_volume=88.0\nANS_mute=yes\n");
        QCOMPARE(view->stateText(), QString::fromUtf8("\u2016 Paused"));
        // Muted takes the place of the volume, although the same answer also carries 88.0.
        QCOMPARE(view->soundText(), QString("Muted"));
        QVERIFY(view->endText().isEmpty());
        w.playerOutput("\n\nExiting... (End of file)\n");
        // The text and the end of the process arrive separately: the reason is taken from the
        // "Exiting..." line, and the view shows Stopped after this call.
        w.playerEnded(0);
        QCOMPARE(view->stateText(), QString::fromUtf8("\u25A0 Stopped"));
        QVERIFY2(view->endText().startsWith("End of file.") && view->endText().contains("F2"), qPrintable(view->endText()));
    }

    // The native window MPlayer draws into keeps the picture's shape, centred
    // in the room between the name and the time.
    void videoWindowKeepsTheShape()
    {
        MyZDialog w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const VideoArea *area = w.statusView()->videoArea();
        // Before any video is announced the native window fills the whole area.
        QCOMPARE(area->videoWindow()->geometry(), area->rect());
        QVERIFY(w.videoWindow() != 0);
        w.playerOutput("Playing /m/v.avi.\nID_VIDEO_ID=0\nID_VIDEO_ASPECT=2.0000\n");
        const QRect shown = area->videoWindow()->geometry();
        QCOMPARE(shown.width(), area->width());
        // An aspect of 2 at full width means half the height. One pixel is allowed for rounding: a
        // width of 215 gives a height of 107 or 108, which is off by one either way.
        QVERIFY(std::abs(shown.width() - 2 * shown.height()) <= 1);
        QVERIFY(std::abs(shown.center().y() - area->rect().center().y()) <= 1);
    }

    // A long name keeps its beginning and its extension; a line break shows as a mark.
    void namesOnOneLine()
    {
        MyZDialog w;
        w.show();
        // Three hundred letters cannot fit in a window 240 pixels wide, so the name has to be
        // shortened.
        const QByteArray longName(300, 'x');
        w.playerOutput("Playing /m/" + longName + ".flac.\n");
        const QString shown = w.statusView()->fileText();
        QVERIFY2(shown.startsWith("xxx") && shown.endsWith("x.flac") && shown.contains(QChar(0x2026)), qPrintable(shown));
        // The break after "two" must not end the name; it runs on to the full stop that closes the
        // line. The playback line behind it must still be recognised, as the state check shows.
        w.playerOutput("Playing /m/two\nlines.wav.\nStarting playback...\n");
        QCOMPARE(w.statusView()->fileText(), QString::fromUtf8("two\u21b5lines.wav"));
        QVERIFY(w.statusView()->stateText().contains("Playing"));
    }

    // F1 shows that the menu is open; a player without a menu leaves menu mode
    // at once, so the arrows seek again.
    void menuModeWithoutAMenu()
    {
        MyZDialog w;
        w.show();
        KeyDriver::click(&w, Qt::Key_F1);
        QCOMPARE(menuMode, 1);
        QVERIFY(w.statusView()->noteText().contains("menu"));
        KeyDriver::click(&w, Qt::Key_F1);
        QCOMPARE(menuMode, 0);
        QVERIFY(w.statusView()->noteText().isEmpty());
        // Throws away the bytes of the two F1 presses, so the last comparison sees only what
        // follows.
        sent();
        w.setMenuOffered(false);
        // The command is still sent, but the mode is back at 0 when the key has been handled. Left
        // therefore seeks.
        KeyDriver::click(&w, Qt::Key_F1);
        QCOMPARE(menuMode, 0);
        QVERIFY(w.statusView()->noteText().contains("no menu"));
        KeyDriver::click(&w, Qt::Key_Left);
        QCOMPARE(sent(), QByteArray("pausing_keep menu main\npausing_keep seek -60\n"));
    }

    // A pipe the player does not read never blocks a key: what does not fit
    // waits and follows, in order, once the player reads again.
    void fullPipeQueues()
    {
        // Without O_NONBLOCK the loops below would hang on the full pipe instead of ending. The
        // flags are read first so that the others are kept.
        fcntl(m_writeEnd, F_SETFL, fcntl(m_writeEnd, F_GETFL) | O_NONBLOCK);
        QByteArray filler;
        const QByteArray block(1000, '.');
        for (ssize_t n; (n = ::write(m_writeEnd, block.constData(), size_t(block.size()))) > 0;)
            filler += block.left(n);
        // A small write to a pipe is taken whole or not at all, so up to 999 bytes may still be
        // free when a block of 1000 is refused. Single bytes use up that rest, and then not even a
        // short command fits.
        while (::write(m_writeEnd, ".", 1) == 1) // the last bytes that fit
            filler += '.';
        MyZDialog w;
        w.show();
        KeyDriver::click(&w, Qt::Key_Down);
        KeyDriver::click(&w, Qt::Key_Return);
        KeyDriver::click(&w, Qt::Key_Up);
        QVERIFY(w.isVisible());
        // The flag flips when the key is pressed, not when its command reaches the player.
        QCOMPARE(paused, 1);
        QByteArray got;
        const QByteArray commands = "pausing_keep seek +10\npause\npausing_keep seek -10\n";
        // Reading makes room, and qWait() runs the event loop in which the window can send what it
        // kept. The five seconds only bound a failing run.
        for (QDeadlineTimer t(5000); got.size() < filler.size() + commands.size() && !t.hasExpired();) {
            got += sent();
            QTest::qWait(5);
        }
        QCOMPARE(got.size(), filler.size() + commands.size());
        QVERIFY(got.startsWith(filler));
        QCOMPARE(got.mid(filler.size()), commands);
    }

    // With a picked folder, 9 and 7 start the next and the previous file (the
    // state line says which of how many), a resume position starts a file
    // where it was left, and a file's end starts the next one.
    void folderKeys()
    {
        QTemporaryDir media;
        // Opening for writing creates each file empty, and the temporary QFile closes it again at
        // once.
        for (const char *name : {"a.wav", "b.wav", "c.wav"})
            QVERIFY(QFile(media.filePath(name)).open(QIODevice::WriteOnly));
        // A directory beside the files must not be counted: the list still holds three.
        QVERIFY(QDir(media.path()).mkdir("folder"));
        const FolderPlaylist order = FolderPlaylist::around(QFile::encodeName(media.filePath("a.wav")));
        QCOMPARE(order.count(), 3);
        QList<QByteArray> files;
        // Each step is taken on a fresh copy, counted from the index of a.wav, so files[i] is the
        // i-th entry in the playlist's own order. With index 0 the steps are 0, 1 and 2.
        for (int i = 0; i < 3; ++i)
            files << FolderPlaylist(order).step(i - int(order.index()));
        ResumePositions positions(m_tmp.filePath("positions"));
        positions.remember(files[1], 42.5);
        QList<QPair<QByteArray, double>> started;
        MyZDialog w;
        w.show();
        // The callback only notes the file and the position and reports success, so no player
        // runs. A position of -1 means that none was stored.
        QVERIFY(w.playFolder(files[0], [&](const QByteArray &f, double at) {
            started.append({f, at});
            return true;
        }, PlayerSettings(), positions));
        // The number may by now belong to another descriptor, so cleanup() must not close it a
        // second time.
        m_writeEnd = -1; // closed by the window, as the pipe of a player before the next
        QCOMPARE(started, (QList<QPair<QByteArray, double>>{{files[0], -1}}));
        QVERIFY(w.statusView()->stateText().endsWith("1 of 3"));
        KeyDriver::click(&w, Qt::Key_7); // nothing before the first
        KeyDriver::click(&w, Qt::Key_9);
        QCOMPARE(started.size(), 2);
        QCOMPARE(started.last(), qMakePair(files[1], 42.5));
        QVERIFY(w.statusView()->stateText().endsWith("2 of 3"));
        // Played to its end the file is forgotten, and the next one starts.
        w.playerOutput("Playing " + files[1] + ".\nStarting playback...\nExiting... (End of file)\n");
        // No key is pressed here: the end of file together with the ended process moves on to the
        // third file.
        w.playerEnded(0);
        QCOMPARE(started.size(), 3);
        QCOMPARE(started.last(), qMakePair(files[2], -1.0));
        QCOMPARE(positions.positionOf(files[1]), -1.0);
        KeyDriver::click(&w, Qt::Key_9); // nothing after the last
        QCOMPARE(started.size(), 3);
        QVERIFY(w.statusView()->stateText().endsWith("3 of 3"));
        // The window closed its pipe, and the callback here opens no new one.
        QCOMPARE(pipeFd, -1);
    }

    // Positions are kept per file (names with any bytes), the latest first and
    // at most a hundred, in a file replaced whole; nonsense in it is passed over.
    void resumePositions()
    {
        // The directory "state" does not exist yet, so remember() has to create it before it can
        // write.
        const QString path = m_tmp.filePath("state/positions");
        ResumePositions positions(path);
        QCOMPARE(positions.positionOf("/m/a.wav"), -1.0);
        // A line break and a byte that is not valid UTF-8: a format that stores names as plain
        // lines or as text would lose this one.
        const QByteArray odd("/m/line\nbreak \xff.wav");
        positions.remember("/m/a.wav", 12.5);
        positions.remember(odd, 61);
        QCOMPARE(positions.positionOf("/m/a.wav"), 12.5);
        // A second object knows nothing of the first, so the value can only have come through the
        // file.
        QCOMPARE(ResumePositions(path).positionOf(odd), 61.0);
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        positions.forget("/m/a.wav");
        QCOMPARE(positions.positionOf("/m/a.wav"), -1.0);
        // With a limit of 100 this stores /m/0 to /m/119 at positions 1 to 120. The oldest drop
        // out, /m/0 among them, and /m/119 is found at 120.
        for (int i = 0; i < ResumePositions::maxFiles + 20; ++i)
            positions.remember("/m/" + QByteArray::number(i), i + 1);
        QCOMPARE(positions.positionOf("/m/0"), -1.0);
        QCOMPARE(positions.positionOf("/m/" + QByteArray::number(ResumePositions::maxFiles + 19)),
                 double(ResumePositions::maxFiles + 20));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A line holds a position and the name in hex, 2f6d2f62 being /m/b. A line without a
        // number, a negative position and an infinite one are each skipped, and the good line
        // after them still counts.
        f.write("nonsense\n-3 2f6d2f61\ninf 2f6d2f61\n5.5 2f6d2f62\n");
        f.close();
        // The same object finds the new content, so a lookup goes by the file and not by what was
        // remembered earlier.
        QCOMPARE(positions.positionOf("/m/a"), -1.0);
        QCOMPARE(positions.positionOf("/m/b"), 5.5);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_MyZDialog)
#include "tst_MyZDialog.moc"
