// The built orvane on a virtual X server, keys held past the server's key-repeat
// delay (xdotool keydown ... keyup): the server repeats the key as release and
// press pairs meanwhile. A long 7 opens the folder under the cursor in the other
// panel, with no box opened while the key is down; a 7 held shorter than the
// hold time asks for a new folder's name, and none of the repeated 7s land in
// that name.
#include "OrvaneOnScreen.h"

#include <QFileInfo>

class tst_OrvaneHeldKey : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;

    // Key down for heldMs; windowsWhileDown is how many windows the program
    // showed shortly before the key went up.
    void holdKey(const QString &name, int heldMs, qint64 pid, int *windowsWhileDown)
    {
        m_screen.xdotool({QStringLiteral("keydown"), name});
        QTest::qWait(heldMs - 300);
        *windowsWhileDown = int(m_screen.windowsOf(pid).size());
        QTest::qWait(300);
        m_screen.xdotool({QStringLiteral("keyup"), name});
        QTest::qWait(200);
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
    }

    void longSevenOpensTheFolderInTheOtherPanel()
    {
        OrvaneOnScreen orvane(m_screen, 1000);
        const QString phone = orvane.path(QStringLiteral("phone"));
        const QString card = orvane.path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone + QStringLiteral("/S")) && QDir().mkpath(card));
        QVERIFY2(orvane.start(OrvaneOnScreen::twoPanels(1000, phone, card)), "orvane showed no window");

        // Rows: "..", S. Long 7 on S: the right panel shows S.
        orvane.key(QStringLiteral("Down"));
        int windowsWhileDown = 0;
        holdKey(QStringLiteral("7"), 1800, orvane.pid(), &windowsWhileDown);
        QCOMPARE(windowsWhileDown, 1);
        QCOMPARE(int(m_screen.windowsOf(orvane.pid()).size()), 1);

        // A short 7 in the right panel makes the new folder in S.
        orvane.key(QStringLiteral("Right"));
        orvane.key(QStringLiteral("7"));
        QVERIFY2(orvane.showing(2), "no new folder asked");
        orvane.type(QStringLiteral("n"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_VERIFY(QFileInfo(phone + QStringLiteral("/S/n")).isDir());
        QCOMPARE(QDir(card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void heldSevenLeavesNoRepeatsInItsBox()
    {
        OrvaneOnScreen orvane(m_screen, 5000);
        const QString phone = orvane.path(QStringLiteral("phone"));
        const QString card = orvane.path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone) && QDir().mkpath(card));
        QVERIFY2(orvane.start(OrvaneOnScreen::twoPanels(5000, phone, card)), "orvane showed no window");

        // Held past the repeat delay, yet shorter than the hold time: short.
        orvane.key(QStringLiteral("Down"));
        int windowsWhileDown = 0;
        holdKey(QStringLiteral("7"), 3000, orvane.pid(), &windowsWhileDown);
        QVERIFY2(orvane.showing(2), "no new folder asked");
        orvane.type(QStringLiteral("x"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_COMPARE(QDir(phone).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"x"});
        QCOMPARE(windowsWhileDown, 1);
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneHeldKey)
#include "tst_OrvaneHeldKey.moc"
