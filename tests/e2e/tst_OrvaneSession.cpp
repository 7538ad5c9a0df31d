// A whole session with the built orvane on a virtual X server, driven by key
// presses only: copy a file from the left panel to the right one, make a folder
// there, rename it, open it and bookmark it, delete the file on the left and
// leave through the menu. Then the trees, bookmarks.lst and Selvant.cfg show it.
#include "OrvaneOnScreen.h"
#include "ZConfig.h"

#include <QFileInfo>

namespace {
constexpr int holdTime = 300;
}

class tst_OrvaneSession : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;

    // ".." is the first row, folders come before files.
    static void onFirstFolder(OrvaneOnScreen &orvane)
    {
        for (int i = 0; i < 4; ++i)
            orvane.key(QStringLiteral("Up"));
        orvane.key(QStringLiteral("Down"));
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
    }

    void session()
    {
        OrvaneOnScreen orvane(m_screen, holdTime);
        const QString prog = orvane.path(QStringLiteral("prog"));
        const QString phone = orvane.path(QStringLiteral("phone"));
        const QString card = orvane.path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(phone) && QDir().mkpath(card));
        const QByteArray song(70000, 's');
        QVERIFY(TestFile::write(phone + QStringLiteral("/song.mp3"), song));
        const QString cfg = prog + QStringLiteral("/Selvant.cfg");
        QVERIFY(orvane.install(QStringLiteral("# session settings\n[General]\nTwoPanels = 1\nHoldTime = %1\n"
                                              "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
                                   .arg(holdTime)
                                   .arg(phone, card)
                                   .toUtf8()));
        QVERIFY(orvane.launch());
        QVERIFY2(orvane.showing(1), "orvane showed no window");

        // Copy: the file under the left cursor, key 5, yes.
        orvane.key(QStringLiteral("Down"));
        orvane.key(QStringLiteral("5"));
        QVERIFY2(orvane.showing(2), "no copy question");
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_COMPARE(TestFile::read(card + QStringLiteral("/song.mp3")), song);

        // A new folder in the right panel, key 7.
        orvane.key(QStringLiteral("Right"));
        orvane.key(QStringLiteral("7"));
        QVERIFY2(orvane.showing(2), "no folder name asked");
        orvane.type(QStringLiteral("Box"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_VERIFY(QFileInfo(card + QStringLiteral("/Box")).isDir());

        // Rename it: cursor on the first folder after "..", long 6.
        onFirstFolder(orvane);
        orvane.hold(QStringLiteral("6"));
        QVERIFY2(orvane.showing(2), "no new name asked");
        orvane.key(QStringLiteral("ctrl+a"));
        orvane.type(QStringLiteral("Music"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_VERIFY(QFileInfo(card + QStringLiteral("/Music")).isDir());
        QVERIFY(!QFileInfo::exists(card + QStringLiteral("/Box")));

        // Bookmark it: open it, long 9, yes, a name.
        onFirstFolder(orvane);
        orvane.key(QStringLiteral("Return"));
        orvane.hold(QStringLiteral("9"));
        QVERIFY2(orvane.showing(2), "no bookmark question");
        orvane.key(QStringLiteral("Return"));
        QVERIFY2(orvane.showing(2), "no bookmark popup");
        orvane.type(QStringLiteral("Tunes"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_COMPARE(TestFile::read(prog + QStringLiteral("/bookmarks.lst")), "Tunes||" + card.toUtf8() + "/Music\n");

        // Delete the file on the left, key 8, yes.
        orvane.key(QStringLiteral("Left"));
        orvane.key(QStringLiteral("8"));
        QVERIFY2(orvane.showing(2), "no deletion question");
        orvane.key(QStringLiteral("Return"));
        QVERIFY(orvane.showing(1));
        QTRY_VERIFY(!QFileInfo::exists(phone + QStringLiteral("/song.mp3")));

        // Leave through the menu: its last item.
        orvane.key(QStringLiteral("F10"));
        orvane.key(QStringLiteral("Up"));
        orvane.key(QStringLiteral("Return"));
        QVERIFY2(orvane.process().state() == QProcess::NotRunning || orvane.process().waitForFinished(10000), "Exit did not end orvane");
        QCOMPARE(orvane.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvane.process().exitCode(), 0);

        QCOMPARE(QDir(phone).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QDir(card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"Music", "song.mp3"}));
        QCOMPARE(QDir(card + QStringLiteral("/Music")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(TestFile::read(card + QStringLiteral("/song.mp3")), song);
        QVERIFY(!QFileInfo::exists(prog + QStringLiteral("/bookmarks.lst_")));

        const QByteArray written = TestFile::read(cfg);
        QVERIFY2(written.startsWith("# session settings\n[General]\nTwoPanels = 1\nHoldTime = 300\n"), written.constData());
        const ZConfig settings(cfg);
        QCOMPARE(settings.readNumEntry(QStringLiteral("General"), QStringLiteral("TwoPanels")), 1);
        QCOMPARE(settings.readNumEntry(QStringLiteral("General"), QStringLiteral("HoldTime")), holdTime);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel1"), QStringLiteral("Default")), phone);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel2"), QStringLiteral("Default")), card);
        QCOMPARE(settings.readEntry(QStringLiteral("Panel2"), QStringLiteral("LastPath")), card + QStringLiteral("/Music"));
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneSession)
#include "tst_OrvaneSession.moc"
