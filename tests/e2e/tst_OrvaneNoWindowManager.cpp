// The built orvane on a bare X server, the way small devices and the VNC screen
// run it: no window manager, the pointer outside the window and the window away
// from the screen's corner. Nobody but the program hands the keyboard focus on,
// so every key after a dialog shows whether the program gave it back. The test
// never sets the focus itself.
#include "OrvaneOnScreen.h"

#include <QFileInfo>
#include <QRect>

namespace {
const QPoint windowAt(300, 100);
}

class tst_OrvaneNoWindowManager : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;
    QString m_main;

    QString xdotool(const QStringList &args) { return m_screen.xdotool(args); }

    QRect geometryOf(const QString &window) const { return m_screen.geometryOf(window); }
    QStringList showing(const QProcess &orvane, int count) const
    {
        return m_screen.focusedWindows(orvane, m_main, count, 200);
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
        xdotool({QStringLiteral("mousemove"), QStringLiteral("630"), QStringLiteral("470")});
    }

    void keysAfterDialogs()
    {
        OrvaneOnScreen orvane(m_screen, 0); // no key is held here
        const QString phone = orvane.path(QStringLiteral("phone"));
        const QString card = orvane.path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone) && QDir().mkpath(card));
        const QByteArray song(70000, 's');
        QVERIFY(TestFile::write(phone + QStringLiteral("/song.mp3"), song));
        QVERIFY(orvane.install(QStringLiteral("[General]\nTwoPanels = 1\n[Panel1]\nDefault = %1\n[Panel2]\nDefault = %2\n")
                                   .arg(phone, card)
                                   .toUtf8()));
        // Not orvane.start(): that hands the focus on, which is what is tested here.
        QVERIFY(orvane.launch());
        m_main = m_screen.waitForWindow(orvane.process());
        QVERIFY2(!m_main.isEmpty(), "orvane showed no window");
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), m_main, QString::number(windowAt.x()),
                 QString::number(windowAt.y())});
        QVERIFY2(!showing(orvane.process(), 1).isEmpty(), "the main window never got the keyboard focus");
        const QRect screen = geometryOf(m_main);
        QCOMPARE(screen, QRect(windowAt, QSize(240, 320)));

        // A copy: the question opens at the bottom of the window, inside it.
        orvane.key(QStringLiteral("Down"));
        orvane.key(QStringLiteral("5"));
        QStringList shown = showing(orvane.process(), 2);
        QVERIFY2(!shown.isEmpty(), "no copy question, or it has no focus");
        const QRect question = geometryOf(shown.last());
        QVERIFY2(screen.contains(question), qPrintable(QStringLiteral("question at %1,%2").arg(question.x()).arg(question.y())));
        QCOMPARE(question.bottom(), screen.bottom());
        orvane.key(QStringLiteral("Return"));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/song.mp3")), song);
        QVERIFY2(!showing(orvane.process(), 1).isEmpty(), "the focus did not come back after the copy");

        // A full-screen dialog (about, the first item of the menu) right over the window.
        orvane.key(QStringLiteral("F10"));
        orvane.key(QStringLiteral("Return"));
        shown = showing(orvane.process(), 2);
        QVERIFY2(!shown.isEmpty(), "no about dialog, or it has no focus");
        QCOMPARE(geometryOf(shown.last()), screen);
        orvane.key(QStringLiteral("F10"));
        QVERIFY2(!showing(orvane.process(), 1).isEmpty(), "the focus did not come back after the about dialog");

        // A command by key: a new folder, typed in its box.
        orvane.key(QStringLiteral("7"));
        QVERIFY2(!showing(orvane.process(), 2).isEmpty(), "key 7 asked for no folder name");
        orvane.type(QStringLiteral("Box"));
        orvane.key(QStringLiteral("Return"));
        QTRY_VERIFY(QFileInfo(phone + QStringLiteral("/Box")).isDir());
        QVERIFY2(!showing(orvane.process(), 1).isEmpty(), "the focus did not come back after the folder name");

        // And the right soft key ends the program.
        orvane.key(QStringLiteral("Escape"));
        QVERIFY2(orvane.process().state() == QProcess::NotRunning || orvane.process().waitForFinished(10000),
                 "the right soft key did not end orvane");
        QCOMPARE(orvane.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvane.process().exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneNoWindowManager)
#include "tst_OrvaneNoWindowManager.moc"
