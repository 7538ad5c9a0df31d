// The built programs on a Wayland compositor (a headless Weston of the test's
// own) with Qt's wayland platform, driven through their keypad socket
// (EZX_KEYFEED): orvane copies a file, goes through its options dialog, adds a
// bookmark by a long press and ends by the close key; the launcher runs an
// entry; vantor's picker picks a file for the player. The files show the results.
// On Weston's kiosk shell and desktop shell, screenshots show orvane's window
// filling a small output, and a box whole over it; keys typed on the
// compositor's own keyboard still reach the window after its dialogs close.
#include "OrvaneOnScreen.h"
#include "SuitePaths.h"
#include "VirtualDisplay.h"
#include "WaylandDisplay.h"
#include "ZConfig.h"
#include "ZMainWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int holdTime = 300;
// Weston's panel, at the top of the desktop shell's output, shows a clock.
constexpr int panelHeight = 32;

// The output once it has drawn what it is to show: two screenshots alike.
QImage settled(const WaylandDisplay &compositor)
{
    QImage last;
    for (int i = 0; i < 200; ++i) {
        QImage shot = compositor.screenshot();
        if (!shot.isNull() && shot == last)
            return shot;
        last = shot;
        QTest::qWait(50);
    }
    return QImage();
}

// The rectangle of the pixels that differ between two shots, from row top on.
QRect changed(const QImage &before, const QImage &after, int top = 0)
{
    QRect area;
    for (int y = top; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Whether most pixels of row y differ between the shots.
bool rowChanged(const QImage &before, const QImage &after, int y)
{
    int count = 0;
    for (int x = 0; x < after.width(); ++x)
        count += before.pixel(x, y) != after.pixel(x, y);
    return count * 10 > after.width() * 9;
}

bool writeScript(const QString &path, const QByteArray &body)
{
    return TestFile::write(path, "#!/bin/sh\n" + body)
        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// One program on the compositor with its keypad at the end of a local socket.
class Program
{
public:
    QProcess process;

    explicit Program(const QString &socketPath)
        : m_socketPath(socketPath)
    {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    bool start(QProcessEnvironment env, const QString &program, const QStringList &args, const QString &folder)
    {
        QLocalServer::removeServer(m_socketPath);
        if (!m_server.listen(m_socketPath))
            return false;
        env.insert(QStringLiteral("EZX_KEYFEED"), m_socketPath);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.start(program, args);
        if (!process.waitForStarted() || !m_server.waitForNewConnection(20000))
            return false;
        m_feed = m_server.nextPendingConnection();
        return m_feed != nullptr;
    }

    // Presses key (held for heldMs, repeating meanwhile) and waits until the
    // program has handled it; false when no window took it.
    bool key(int qtKey, int heldMs = 0)
    {
        QByteArray line = QByteArray::number(qtKey, 16);
        if (heldMs > 0)
            line += ':' + QByteArray::number(heldMs);
        m_feed->write(line + '\n');
        m_feed->flush();
        while (!m_feed->canReadLine()) {
            if (!m_feed->waitForReadyRead(30000))
                return false;
        }
        const QByteArray answer = m_feed->readLine();
        return answer.startsWith("ok ");
    }

    bool type(const QString &text)
    {
        for (const QChar c : text) {
            if (!key(c.toUpper().unicode()))
                return false;
        }
        return true;
    }

    bool ended()
    {
        return (process.state() == QProcess::NotRunning || process.waitForFinished(30000))
            && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    QString m_socketPath;
    QLocalServer m_server;
    QLocalSocket *m_feed = nullptr;
};
}

class tst_WaylandSession : public QObject
{
    Q_OBJECT
    WaylandDisplay m_compositor;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QString missing;
        if (!WaylandDisplay::available(&missing))
            QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/setup.sh installs it)").arg(missing)));
        if (!m_compositor.start())
            QSKIP(qPrintable(QStringLiteral("no headless Weston could be started here: ") + m_compositor.error()));
    }

    void orvane()
    {
        const QString prog = m_dir.filePath(QStringLiteral("orvane"));
        const QString phone = m_dir.filePath(QStringLiteral("phone"));
        const QString card = m_dir.filePath(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone + QStringLiteral("/Music")) && QDir().mkpath(card));
        QVERIFY(OrvaneOnScreen::copyProgram(prog));
        const QByteArray song(70000, 's');
        QVERIFY(TestFile::write(phone + QStringLiteral("/song.mp3"), song));
        const QString cfg = prog + QStringLiteral("/Selvant.cfg");
        QVERIFY(TestFile::write(cfg, QStringLiteral("[General]\nTwoPanels = 1\nHoldTime = %1\nCustomIcons = 0\n"
                                                    "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
                                         .arg(holdTime)
                                         .arg(phone, card)
                                         .toUtf8()));

        Program orvane(m_dir.filePath(QStringLiteral("orvane-keys")));
        QVERIFY(orvane.start(m_compositor.environment(), prog + QStringLiteral("/orvane"), {}, m_dir.path()));

        // Copy: ".." and the folder first, so the file is the third row; 5, yes.
        QVERIFY(orvane.key(Qt::Key_Down) && orvane.key(Qt::Key_Down));
        QVERIFY(orvane.key(Qt::Key_5));
        QVERIFY(orvane.key(Qt::Key_Return));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/song.mp3")), song);

        // The options dialog, third in the menu: its first switch turned on, applied.
        QVERIFY(orvane.key(Qt::Key_F10) && orvane.key(Qt::Key_Down) && orvane.key(Qt::Key_Down));
        QVERIFY(orvane.key(Qt::Key_Return));
        QVERIFY(orvane.key(Qt::Key_Return));
        QVERIFY(orvane.key(Qt::Key_F10));

        // A bookmark of the folder on the cursor's row: into it, 9 held, yes, a name.
        QVERIFY(orvane.key(Qt::Key_Up) && orvane.key(Qt::Key_Return));
        QVERIFY(orvane.key(Qt::Key_9, holdTime * 2));
        QVERIFY(orvane.key(Qt::Key_Return));
        QVERIFY(orvane.type(QStringLiteral("tunes")));
        QVERIFY(orvane.key(Qt::Key_Return));
        QTRY_COMPARE(TestFile::read(prog + QStringLiteral("/bookmarks.lst")), "tunes||" + phone.toUtf8() + "/Music\n");

        // The close key, and yes.
        QVERIFY(orvane.key(Qt::Key_F2));
        QVERIFY(orvane.key(Qt::Key_Return));
        QVERIFY2(orvane.ended(), "the close key did not end orvane");

        QCOMPARE(TestFile::read(phone + QStringLiteral("/song.mp3")), song);
        const ZConfig settings(cfg);
        QCOMPARE(settings.readNumEntry(QStringLiteral("General"), QStringLiteral("CustomIcons")), 1);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel1"), QStringLiteral("LastPath")), phone + QStringLiteral("/Music"));
    }

    void outputs_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QSize>("output");
        QTest::addColumn<bool>("seat");
        QTest::newRow("kiosk shell, 240 x 320") << QStringLiteral("kiosk-shell.so") << QSize(240, 320) << true;
        QTest::newRow("desktop shell, 240 x 320") << QString() << QSize(240, 320) << true;
        QTest::newRow("desktop shell, 640 x 480") << QString() << QSize(640, 480) << false;
    }

    void outputs()
    {
        QFETCH(QString, shell);
        QFETCH(QSize, output);
        QFETCH(bool, seat);
        VirtualDisplay x;
        if (seat && (!VirtualDisplay::available() || !x.start()))
            QSKIP("needs Xvfb for the kiosk shell's seat");
        WaylandDisplay compositor;
        QVERIFY2(compositor.start(shell, output, seat ? x.display() : QString()), qPrintable(compositor.error()));
        // The desktop shell's own client draws the background and the panel
        // some time after the compositor listens.
        QImage empty;
        QTRY_VERIFY_WITH_TIMEOUT(!(empty = settled(compositor)).isNull()
                                     && (!shell.isEmpty() || empty.pixel(empty.rect().center()) != qRgb(0, 0, 0)),
                                 20000);
        QCOMPARE(empty.size(), output);

        QTemporaryDir dir;
        const QString prog = dir.filePath(QStringLiteral("orvane"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("left"))) && QDir().mkpath(dir.filePath(QStringLiteral("right"))));
        QVERIFY(OrvaneOnScreen::copyProgram(prog));
        QVERIFY(TestFile::write(prog + QStringLiteral("/Selvant.cfg"),
                                OrvaneOnScreen::twoPanels(holdTime, dir.filePath(QStringLiteral("left")),
                                                          dir.filePath(QStringLiteral("right")))));
        Program orvane(dir.filePath(QStringLiteral("keys")));
        QVERIFY(orvane.start(compositor.environment(), prog + QStringLiteral("/orvane"), {}, dir.path()));
        QImage window;
        QTRY_VERIFY_WITH_TIMEOUT((window = settled(compositor)) != empty, 20000);

        // The whole window and nothing around it: where the output has room
        // beside the panel, a window of the screen's size; else the output
        // filled from its top row (over the panel) to its bottom row (the soft keys).
        if (output.height() >= ZMainWidget::ScreenHeight + 2 * panelHeight) {
            QCOMPARE(changed(empty, window, panelHeight).size(), QSize(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight));
        } else {
            QVERIFY2(rowChanged(empty, window, 0), "the window does not reach the output's top");
            QVERIFY2(rowChanged(empty, window, output.height() - 1), "the soft keys are not on the output");
        }

        // A box (the new folder's name) drawn in the window, over its soft
        // keys, as wide as the window (but for edge columns that look alike in
        // both). Escape takes it away again.
        // Below the panel, whose clock may turn meanwhile.
        const int top = output.height() > ZMainWidget::ScreenHeight ? panelHeight : 0;
        const QRect windowArea = changed(empty, window, top);
        QVERIFY(orvane.key(Qt::Key_7));
        QImage box;
        QTRY_VERIFY_WITH_TIMEOUT((box = settled(compositor)) != window, 20000);
        const QRect boxArea = changed(window, box, top);
        QVERIFY2(windowArea.contains(boxArea), "the box is not inside the window");
        QVERIFY2(boxArea.width() >= ZMainWidget::ScreenWidth - 2, "the box is narrower than the window");
        QVERIFY2(boxArea.bottom() > windowArea.bottom() - 20, "the box's soft keys are not the window's bottom");
        QVERIFY(orvane.key(Qt::Key_Escape));
        QTRY_COMPARE_WITH_TIMEOUT(settled(compositor), window, 20000);
        QVERIFY(orvane.key(Qt::Key_F2) && orvane.key(Qt::Key_Return));
        QVERIFY2(orvane.ended(), "the close key did not end orvane");
    }

    // Real keys, typed on the X server under the compositor, go through its
    // seat to whichever surface it gave the keyboard: after a full-screen
    // dialog and a box, the window must still be the one.
    void keysAfterDialogs_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::newRow("kiosk shell") << QStringLiteral("kiosk-shell.so");
        QTest::newRow("desktop shell") << QString();
    }

    void keysAfterDialogs()
    {
        QFETCH(QString, shell);
        VirtualDisplay x;
        if (!VirtualDisplay::available() || !x.start())
            QSKIP("needs Xvfb and xdotool for the compositor's seat");
        WaylandDisplay compositor;
        const QSize output(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight);
        QVERIFY2(compositor.start(shell, output, x.display()), qPrintable(compositor.error()));
        QImage empty;
        QTRY_VERIFY_WITH_TIMEOUT(!(empty = settled(compositor)).isNull()
                                     && (!shell.isEmpty() || empty.pixel(empty.rect().center()) != qRgb(0, 0, 0)),
                                 20000);
        // The X server gives its keys to the window under the pointer: the compositor's.
        x.xdotool({QStringLiteral("mousemove"), QStringLiteral("120"), QStringLiteral("160")});

        QTemporaryDir dir;
        const QString prog = dir.filePath(QStringLiteral("orvane"));
        const QString left = dir.filePath(QStringLiteral("left"));
        QVERIFY(QDir().mkpath(left) && QDir().mkpath(dir.filePath(QStringLiteral("right"))));
        // More rows than the Down keys below, so that each moves the cursor.
        for (int i = 0; i < 12; ++i)
            QVERIFY(TestFile::write(left + QStringLiteral("/%1.txt").arg(i), "text"));
        QVERIFY(OrvaneOnScreen::copyProgram(prog));
        QVERIFY(TestFile::write(prog + QStringLiteral("/Selvant.cfg"),
                                OrvaneOnScreen::twoPanels(holdTime, left, dir.filePath(QStringLiteral("right")))));
        QProcess orvane;
        orvane.setProcessEnvironment(compositor.environment());
        orvane.setWorkingDirectory(dir.path());
        orvane.setProcessChannelMode(QProcess::ForwardedChannels);
        orvane.start(prog + QStringLiteral("/orvane"), {});
        QVERIFY(orvane.waitForStarted());
        const auto cleanup = qScopeGuard([&orvane] {
            orvane.kill();
            orvane.waitForFinished();
        });
        QImage before;
        QTRY_VERIFY_WITH_TIMEOUT((before = settled(compositor)) != empty, 20000);
        const auto key = [&x](const char *name) { x.xdotool({QStringLiteral("key"), QLatin1String(name)}); };
        // Until the window has the keyboard, the cursor does not move.
        QTRY_VERIFY_WITH_TIMEOUT((key("Down"), settled(compositor)) != before, 20000);
        before = settled(compositor);

        // The options dialog, third in the menu, and away again by the right soft key.
        key("F10");
        QImage menu;
        QTRY_VERIFY_WITH_TIMEOUT((menu = settled(compositor)) != before, 20000);
        key("Down");
        key("Down");
        key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(settled(compositor) != menu, 20000);
        key("Escape");
        QTRY_COMPARE_WITH_TIMEOUT(settled(compositor), before, 20000);
        key("Down");
        QTRY_VERIFY2_WITH_TIMEOUT(settled(compositor) != before, "no key reached the window after the options dialog", 20000);
        before = settled(compositor);

        // A box: key 7, a folder's name typed, Return.
        key("7");
        QTRY_VERIFY_WITH_TIMEOUT(settled(compositor) != before, 20000);
        x.xdotool({QStringLiteral("type"), QStringLiteral("box")});
        key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(left + QStringLiteral("/box")).isDir(), 20000);
        before = settled(compositor);
        key("Down");
        QTRY_VERIFY2_WITH_TIMEOUT(settled(compositor) != before, "no key reached the window after the box", 20000);
    }

    void launcher()
    {
        const QString prog = m_dir.filePath(QStringLiteral("launcher"));
        QVERIFY(QDir().mkpath(prog));
        QVERIFY(QFile::copy(SuitePaths::programs(QStringLiteral("/tablaunch-navmenus/tablaunch-navmenus")),
                            prog + QStringLiteral("/tablaunch-navmenus")));
        QVERIFY(writeScript(prog + QStringLiteral("/mark.sh"), "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/ran\"\n"));
        QVERIFY(TestFile::write(prog + QStringLiteral("/Tamberlit.cfg"),
                                "[MAIN]\nTabs = 1\n[LIST1]\nItems = 2\nOption1 = Mark\nExec1 = mark.sh on wayland\n"
                                "Option2 = Leave\nExec2 = quit\n"));

        Program launcher(m_dir.filePath(QStringLiteral("launcher-keys")));
        QVERIFY(launcher.start(m_compositor.environment(), prog + QStringLiteral("/tablaunch-navmenus"), {}, prog));
        QVERIFY(launcher.key(Qt::Key_Return));
        const QString ran = prog + QStringLiteral("/ran");
        QTRY_COMPARE_WITH_TIMEOUT(TestFile::read(ran), QByteArray("on wayland\n"), 20000);
        // The launcher drops keys until its command's shell has ended, which may
        // be a while after the script wrote its mark.
        const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(launcher.process.processId());
        QTRY_COMPARE_WITH_TIMEOUT(TestFile::read(children), QByteArray(), 20000);
        QVERIFY(launcher.key(Qt::Key_Down) && launcher.key(Qt::Key_Return));
        // Should it not end, what ran tells whether a key went missing.
        QVERIFY2(launcher.ended(), ("the quit entry did not end the launcher; ran: " + TestFile::read(ran)).constData());
        QCOMPARE(TestFile::read(ran), QByteArray("on wayland\n"));
    }

    void vantorPicker()
    {
        const QString media = m_dir.filePath(QStringLiteral("media"));
        const QString record = m_dir.filePath(QStringLiteral("record"));
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(media) && QDir().mkpath(record) && QDir().mkpath(bin));
        QVERIFY(TestFile::write(media + QStringLiteral("/clip.ogg"), "not really a clip"));
        // The handset's power tool is not here; a silent stand-in.
        QVERIFY(writeScript(bin + QStringLiteral("/pmtool"), "exit 0\n"));

        QProcessEnvironment env = m_compositor.environment();
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("RECORD_DIR"), record);
        Program vantor(m_dir.filePath(QStringLiteral("vantor-keys")));
        QVERIFY(vantor.start(env, SuitePaths::programs(QStringLiteral("/vantor/vantor")),
                             {QStringLiteral("-d"), media, QStringLiteral("-p"), SuitePaths::built(QStringLiteral("recording_player"))},
                             m_dir.path()));
        // The picker: ".." first, then the clip.
        QVERIFY(vantor.key(Qt::Key_Down) && vantor.key(Qt::Key_Return));
        QTRY_VERIFY(QFileInfo::exists(record + QStringLiteral("/ready")));
        QByteArray args = TestFile::read(record + QStringLiteral("/args"));
        QVERIFY2(args.split('\0').contains(media.toUtf8() + "/clip.ogg"), args.replace('\0', ' ').constData());
        QVERIFY(vantor.key(Qt::Key_F2));
        QVERIFY2(vantor.ended(), "the close key did not end vantor");
    }
};

QTEST_GUILESS_MAIN(tst_WaylandSession)
#include "tst_WaylandSession.moc"
