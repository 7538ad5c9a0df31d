// The built orvane under a window manager that frames its windows (openbox):
// on a screen of the handset's size the frame and the whole window, soft keys
// and all, are on screen, the dialogs lie over the window, and the keys still
// reach the window after each; on a larger screen the window keeps its size.
// The focus is never set by the test: the window manager and the program hand it on.
#include "OrvaneOnScreen.h"
#include "ZMainWidget.h"

#include <QFileInfo>
#include <QRect>
#include <QScopeGuard>
#include <QStandardPaths>

class tst_OrvaneWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            QSKIP("needs openbox, a window manager that frames windows (apt-get install openbox)");
    }

    void framedWindow_data()
    {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("handset's screen") << QSize(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight);
        QTest::newRow("larger screen") << QSize(640, 480);
    }

    void framedWindow()
    {
        QFETCH(QSize, screenSize);
        VirtualDisplay display;
        QVERIFY2(display.start(screenSize), "no virtual X server could be started");
        QProcess manager;
        manager.setProcessEnvironment(display.environment());
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(manager.waitForStarted());
        const auto stopManager = qScopeGuard([&manager] {
            manager.kill();
            manager.waitForFinished();
        });
        // A window mapped while the manager still takes over the screen may be
        // left unmanaged and unmapped: start once it answers for its desktops.
        QTRY_VERIFY_WITH_TIMEOUT(!display.xdotool({QStringLiteral("get_desktop")}).isEmpty(), 10000);

        OrvaneOnScreen orvane(display, 0);
        const QString phone = orvane.path(QStringLiteral("phone"));
        QVERIFY(QDir().mkpath(phone) && QDir().mkpath(orvane.path(QStringLiteral("card"))));
        QVERIFY(TestFile::write(phone + QStringLiteral("/song.mp3"), "song"));
        QVERIFY(orvane.install(OrvaneOnScreen::twoPanels(300, phone, orvane.path(QStringLiteral("card")))));
        QVERIFY(orvane.launch());
        const QString main = display.waitForWindow(orvane.process());
        QVERIFY2(!main.isEmpty(), "orvane showed no window");

        // Framed: the title bar above the window; the whole of both on screen.
        const QRect screen(QPoint(0, 0), screenSize);
        QRect window;
        QTRY_VERIFY_WITH_TIMEOUT((window = display.geometryOf(main)).top() > 0 && screen.contains(window), 10000);
        if (screenSize.height() > ZMainWidget::ScreenHeight * 3 / 2)
            QCOMPARE(window.size(), QSize(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight));
        QVERIFY2(!display.focusedWindows(orvane.process(), main, 1, 400).isEmpty(), "the window never got the keyboard focus");

        // A full-screen dialog (about, the menu's first item) right over the window.
        orvane.key(QStringLiteral("F10"));
        orvane.key(QStringLiteral("Return"));
        QStringList shown = display.focusedWindows(orvane.process(), main, 2, 400);
        QVERIFY2(!shown.isEmpty(), "no about dialog, or it has no focus");
        QCOMPARE(display.geometryOf(shown.last()), window);
        orvane.key(QStringLiteral("F10"));
        QVERIFY2(!display.focusedWindows(orvane.process(), main, 1, 400).isEmpty(), "the focus did not come back after the about dialog");

        // A box at the window's bottom, on screen; its name typed reaches it.
        orvane.key(QStringLiteral("7"));
        shown = display.focusedWindows(orvane.process(), main, 2, 400);
        QVERIFY2(!shown.isEmpty(), "key 7 asked for no folder name");
        const QRect box = display.geometryOf(shown.last());
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box at %1,%2").arg(box.x()).arg(box.y())));
        QCOMPARE(box.bottom(), window.bottom());
        orvane.type(QStringLiteral("Box"));
        orvane.key(QStringLiteral("Return"));
        QTRY_VERIFY(QFileInfo(phone + QStringLiteral("/Box")).isDir());
        QVERIFY2(!display.focusedWindows(orvane.process(), main, 1, 400).isEmpty(), "the focus did not come back after the box");

        // And the window takes keys again: the right soft key ends the program.
        orvane.key(QStringLiteral("Escape"));
        QVERIFY2(orvane.process().state() == QProcess::NotRunning || orvane.process().waitForFinished(10000),
                 "the right soft key did not end orvane");
        QCOMPARE(orvane.process().exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneWindowManager)
#include "tst_OrvaneWindowManager.moc"
