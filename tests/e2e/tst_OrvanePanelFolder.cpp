// The built orvane on a virtual X server, by keys. Copy under a new name: open
// folder S with Return, go back up with C, hold 5 on a file and give a name
// that S holds too. The copy lands in the folder on screen, S's file is
// untouched, and the new file is a row of the panel (the cursor reaches it and
// key 5 copies it on to the other panel). And "*", which xdotool types as
// Shift+8 and lets go as 8, selects all and leaves the next key short.
#include "OrvaneOnScreen.h"

class tst_OrvanePanelFolder : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
    }

    void copyUnderANewNameAfterReturnAndC()
    {
        constexpr int holdTime = 300;
        OrvaneOnScreen orvane(m_screen, holdTime);
        const QString phone = orvane.path(QStringLiteral("phone"));
        const QString card = orvane.path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone + QStringLiteral("/S")) && QDir().mkpath(card));
        QVERIFY(TestFile::write(phone + QStringLiteral("/S/x"), "precious"));
        QVERIFY(TestFile::write(phone + QStringLiteral("/f"), "the file"));
        QVERIFY2(orvane.start(OrvaneOnScreen::twoPanels(holdTime, phone, card)), "orvane showed no window");

        // Rows: "..", S, f. Into S and back: the cursor is on S again.
        orvane.key(QStringLiteral("Down"));
        orvane.key(QStringLiteral("Return"));
        orvane.key(QStringLiteral("F3"));
        orvane.key(QStringLiteral("Down"));
        orvane.hold(QStringLiteral("5"));
        QVERIFY2(orvane.showing(2), "no new name asked");
        orvane.key(QStringLiteral("ctrl+a"));
        orvane.type(QStringLiteral("x"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_COMPARE(TestFile::read(phone + QStringLiteral("/x")), QByteArray("the file"));
        QCOMPARE(TestFile::read(phone + QStringLiteral("/S/x")), QByteArray("precious"));
        QCOMPARE(TestFile::read(phone + QStringLiteral("/f")), QByteArray("the file"));

        // The cursor stayed on f; x is the row below it.
        orvane.key(QStringLiteral("Down"));
        orvane.key(QStringLiteral("5"));
        QVERIFY2(orvane.showing(2), "no copy question");
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/x")), QByteArray("the file"));
        QVERIFY(!QFileInfo::exists(card + QStringLiteral("/f")));
    }

    void starLetGoAsEight()
    {
        constexpr int holdTime = 300;
        OrvaneOnScreen orvane(m_screen, holdTime);
        const QString phone = orvane.path(QStringLiteral("phone"));
        const QString card = orvane.path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone) && QDir().mkpath(card));
        QVERIFY(TestFile::write(phone + QStringLiteral("/a"), "a"));
        QVERIFY(TestFile::write(phone + QStringLiteral("/b"), "b"));
        QVERIFY2(orvane.start(OrvaneOnScreen::twoPanels(holdTime, phone, card)), "orvane showed no window");
        orvane.key(QStringLiteral("asterisk"));
        QTest::qWait(holdTime * 2);
        // Short: move (a long 6 would ask for a new name instead).
        orvane.key(QStringLiteral("6"));
        QVERIFY2(orvane.showing(2), "no move question");
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/a")), QByteArray("a"));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/b")), QByteArray("b"));
        QTRY_COMPARE(QDir(phone).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_OrvanePanelFolder)
#include "tst_OrvanePanelFolder.moc"
