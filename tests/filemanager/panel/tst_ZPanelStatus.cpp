#include "../OrvaneFixture.h"
#include "../operations/OpsFixture.h"
#include "FileBrowser.h"
#include "KeyDriver.h"
#include "MenuDriver.h"
#include "SuitePaths.h"
#include "TestFile.h"
#include "ZCommandTable.h"
#include "ZPanelStatus.h"
#include "ZRunningDialogs.h"
#include "ZScrollView.h"
#include "ZSingleSelectDlg.h"
#include "ZSoftKey.h"
#include "ZTextCheck.h"

#include <QListWidget>
#include <QTest>

#include <functional>

#include <sys/statfs.h>
#include <unistd.h>

namespace {
const char panels[] = "[General]\nTwoPanels = 1\nLang = test.lng\n%2[Panel1]\nDefault = %1\n[Panel2]\nDefault = %1/right\n";

QByteArray settings(const QByteArray &general, const QString &left)
{
    return QByteArray(panels).replace("%2", general).replace("Default = %1\n", "Default = " + left.toUtf8() + "\n");
}

QByteArray english()
{
    return TestFile::read(SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng")));
}
}

// The status line under the panels: the row, the checked entries and their
// bytes, the free space; at 240 pixels in either language, nothing cut.
class tst_ZPanelStatus : public QObject
{
    Q_OBJECT
    OrvaneFixture fx;
    QScopedPointer<Orvane> w;

    // A window on left, whose files fill makes; a fresh program folder.
    void start(const QString &left, const std::function<void()> &fill = {}, const QByteArray &lang = QByteArray(),
               const QByteArray &general = "StatusLine = 1\n")
    {
        w.reset();
        fx.reset(settings(general, left.arg(fx.tmp.path())), lang);
        fx.mkdir("left");
        fx.mkdir("right");
        if (fill)
            fill();
        w.reset(fx.window());
    }
    QStringList shown() const { return w->statusLine->shownTexts(); }
    // All of texts, or as many of them from the first as fit (at least the
    // row and the checked count).
    void compareTexts(const QStringList &texts)
    {
        QCOMPARE(w->statusLine->texts(), texts);
        const QStringList drawn = shown();
        QVERIFY2(drawn.size() >= qMin(2, int(texts.size())), qPrintable(drawn.join(QLatin1Char('|'))));
        QCOMPARE(drawn, texts.mid(0, drawn.size()));
    }
    // The panel's free space as the line tells it. The disk under a test's
    // folder is shared with whatever else runs, so the panel's figure is held
    // to the disk's own within a margin rather than to the byte.
    QString freeText(const FileBrowser *panel) const
    {
        return zUtils->msg(IDS_STATUS_FREE).arg(ZPanelStatus::sizeText(panel->freeBytes()));
    }
    void freeIsTheDisks(const FileBrowser *panel)
    {
        struct statfs fs;
        QCOMPARE(::statfs(QFile::encodeName(panel->currentDir).constData(), &fs), 0);
        const qint64 disk = qint64(fs.f_bavail) * qint64(fs.f_bsize);
        QVERIFY(panel->freeBytes() >= 0);
        QVERIFY2(qAbs(disk - panel->freeBytes()) <= qMax(disk / 20, qint64(1) << 30),
                 qPrintable(QStringLiteral("%1 against %2").arg(panel->freeBytes()).arg(disk)));
    }
    void noFaults()
    {
        w->repaint();
        QCOMPARE(ZTextCheck::faults(w.data(), QRect(w->mapToGlobal(QPoint(0, 0)), QSize(240, 320))), QStringList());
    }

private slots:
    void onlyWithTheSetting()
    {
        start("%1/left", {}, QByteArray(), QByteArray());
        QVERIFY(!w->statusLine);
        QVERIFY(w->scrollView->isVisible());

        start("%1/left");
        QVERIFY(w->statusLine);
        QVERIFY(w->statusLine->isVisible());
        QCOMPARE(w->statusLine->width(), 240);
        const QRect line(w->statusLine->mapTo(w.data(), QPoint(0, 0)), w->statusLine->size());
        const QRect panelsArea(w->scrollView->mapTo(w.data(), QPoint(0, 0)), w->scrollView->size());
        const QWidget *keys = w->softKey;
        QCOMPARE(line.top(), panelsArea.bottom() + 1);
        QVERIFY(line.bottom() < keys->mapTo(w.data(), QPoint(0, 0)).y());
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("built-in") << QByteArray();
        QTest::newRow("English.lng") << english();
    }
    void texts()
    {
        QFETCH(QByteArray, lang);
        start("%1/left", [this] {
            fx.write("left/a", QByteArray(1536, 'a'));
            fx.write("left/b", QByteArray(100, 'b'));
            fx.write("left/c", QByteArray(3 * 1048576, 'c'));
        }, lang);
        freeIsTheDisks(w->panel1);
        // Read again after each key: a command reads the disk anew, and other
        // programs write to it meanwhile.
        const auto free = [this] { return freeText(w->panel1); };
        QCOMPARE(shown(), QStringList({"1/4", free()}));
        KeyDriver::click(w->panel1, Qt::Key_Down);
        KeyDriver::click(w->panel1, Qt::Key_Down);
        QCOMPARE(shown(), QStringList({"3/4", free()}));
        noFaults();

        KeyDriver::click(w->panel1, Qt::Key_0);
        compareTexts(QStringList({"3/4", zUtils->msg(IDS_STATUS_CHECKED).arg(0), free()}));
        KeyDriver::click(w->panel1, Qt::Key_Return);
        compareTexts(QStringList({"3/4", zUtils->msg(IDS_STATUS_CHECKED).arg(1), "100 b", free()}));
        KeyDriver::click(w->panel1, Qt::Key_Up);
        KeyDriver::click(w->panel1, Qt::Key_Return);
        compareTexts(QStringList({"2/4", zUtils->msg(IDS_STATUS_CHECKED).arg(2), "1.6 Kb", free()}));
        KeyDriver::click(w->panel1, Qt::Key_NumberSign); // invert: c alone
        compareTexts(QStringList({"2/4", zUtils->msg(IDS_STATUS_CHECKED).arg(1), "3.0 Mb", free()}));
        noFaults();
        KeyDriver::click(w->panel1, Qt::Key_0);
        QCOMPARE(shown(), QStringList({"2/4", free()}));

        // The other panel's figures once it is the active one.
        KeyDriver::click(w.data(), Qt::Key_Right);
        QTRY_COMPARE(w->activeBrowser, w->panel2);
        freeIsTheDisks(w->panel2);
        QCOMPARE(shown(), QStringList({"1/1", freeText(w->panel2)}));
    }

    // A new order moves the row under the cursor: the line tells its new place.
    void followsANewOrder()
    {
        start("%1/left", [this] {
            fx.write("left/big", QByteArray(300, 'b'));
            fx.write("left/mid", QByteArray(200, 'm'));
            fx.write("left/small", QByteArray(100, 's'));
        });
        w->panel1->setCurrentItem(1);
        QCOMPARE(w->panel1->itemName(1), QStringLiteral("big"));
        QCOMPARE(shown().first(), QStringLiteral("2/4"));
        KeyDriver::whenDialogRuns([](QWidget *d) {
            // Size, smallest first.
            for (int row = qobject_cast<ZSingleSelectDlg *>(d)->getListBox()->currentRow(); row < 5; ++row)
                KeyDriver::click(d, Qt::Key_Down);
            KeyDriver::click(d, Qt::Key_Return);
        });
        MenuDriver::choose(w.data(), w->optionsMenu, ZCommandTable::row(ZCommandTable::Sort).menuPos);
        QTRY_VERIFY(!ZRunningDialogs::top());
        QCOMPARE(w->panel1->itemName(3), QStringLiteral("big"));
        QCOMPARE(w->panel1->currentItem(), 3);
        QCOMPARE(shown().first(), QStringLiteral("4/4"));
    }

    // While find by typing narrows the panel, the line counts the rows shown;
    // once the line closes, every row again.
    void countsTheRowsFound()
    {
        start("%1/left", [this] {
            fx.write("left/apple", "a");
            fx.write("left/apricot", "a");
            fx.write("left/banana", "b");
            fx.write("left/cherry", "c");
        });
        QCOMPARE(shown().first(), QStringLiteral("1/5"));
        for (const QChar c : QStringLiteral("ap"))
            KeyDriver::click(w->panel1, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QVERIFY(w->panel1->isFindOpen());
        QCOMPARE(shown().first(), QStringLiteral("1/2"));
        KeyDriver::click(w->panel1, Qt::Key_Down);
        QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), QStringLiteral("apricot"));
        QCOMPARE(shown().first(), QStringLiteral("2/2"));
        KeyDriver::click(w->panel1, Qt::Key_Return);
        QVERIFY(!w->panel1->isFindOpen());
        QCOMPARE(shown().first(), QStringLiteral("3/5"));
    }

    // Many checked entries and large figures at 240 pixels: what does not fit
    // is left out from the least important end, and nothing is cut.
    void crowded_data() { texts_data(); }
    void crowded()
    {
        QFETCH(QByteArray, lang);
        start("%1/left", [this] {
            for (int i = 0; i < 1200; ++i)
                fx.write(QStringLiteral("left/f%1").arg(i), QByteArray());
            for (int i = 0; i < 5; ++i)
                QVERIFY(::truncate(QFile::encodeName(fx.path(QStringLiteral("left/f%1").arg(i))).constData(),
                                   qint64(900) << 30) == 0);
        }, lang);
        w->panel1->setCurrentItem(1000);
        KeyDriver::click(w->panel1, Qt::Key_Asterisk);
        QTRY_VERIFY(w->panel1->checkedListBox);
        QTRY_COMPARE(w->panel1->checkedCount(), 1200);
        freeIsTheDisks(w->panel1);
        const QStringList all{"1001/1201", zUtils->msg(IDS_STATUS_CHECKED).arg(1200), ZPanelStatus::sizeText(qint64(4500) << 30),
                              freeText(w->panel1)};
        const QStringList texts = shown();
        QVERIFY2(texts.size() >= 2, qPrintable(texts.join('|')));
        QCOMPARE(texts, all.mid(0, texts.size()));
        QCOMPARE(all.at(2), QStringLiteral("4.4 Tb"));
        noFaults();
    }

    // Free space of a real file system: read when a folder is listed, after a
    // command and when the panel becomes active, never on a cursor move.
    void freeSpaceOfATmpfs()
    {
        ops::SmallFileSystem disk("8m");
        if (!disk.mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString root = QFile::decodeName(disk.path());
        TestFile::write(root + QStringLiteral("/two"), QByteArray(2 * 1048576, 't'));
        TestFile::write(root + QStringLiteral("/one"), QByteArray(1048576, 'o'));
        start(root);
        const QString at5 = zUtils->msg(IDS_STATUS_FREE).arg(QStringLiteral("5.0 Mb"));
        QCOMPARE(shown(), QStringList({"1/3", at5}));

        // Changed behind the panel's back: moves do not ask the file system.
        TestFile::write(root + QStringLiteral("/three"), QByteArray(3 * 1048576, 'h'));
        KeyDriver::click(w->panel1, Qt::Key_Down);
        KeyDriver::click(w->panel1, Qt::Key_Down);
        QCOMPARE(shown(), QStringList({"3/3", at5}));
        KeyDriver::click(w.data(), Qt::Key_Right);
        KeyDriver::click(w.data(), Qt::Key_Left);
        QTRY_COMPARE(w->activeBrowser, w->panel1);
        QCOMPARE(shown().last(), zUtils->msg(IDS_STATUS_FREE).arg(QStringLiteral("2.0 Mb")));

        // A command: delete "two" (the cursor is on it).
        QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), QStringLiteral("two"));
        KeyDriver::answerNextDialog(Qt::Key_Return);
        KeyDriver::click(w->panel1, Qt::Key_8);
        QTRY_VERIFY(!ZRunningDialogs::top());
        QVERIFY(!QFile::exists(root + QStringLiteral("/two")));
        QCOMPARE(shown().last(), zUtils->msg(IDS_STATUS_FREE).arg(QStringLiteral("4.0 Mb")));
        w.reset();
    }
};

QTEST_MAIN(tst_ZPanelStatus)
#include "tst_ZPanelStatus.moc"
