/*
 * Drives a real two-panel window through its sort dialog with simulated keys and checks the
 * listing that results. start() rebuilds a fixed tree of folders and files on disk and opens a new
 * window on it, so a test may call it again to act out a restart. chooseOrder() goes through the
 * options menu and the dialog, and names() reads back what the panel shows. The tests compare that
 * with lists written by hand, then follow the choice into the saved settings and through another
 * start.
 */
#include "../OrvaneFixture.h"
#include "FileBrowser.h"
#include "KeyDriver.h"
#include "MenuDriver.h"
#include "SuitePaths.h"
#include "TestFile.h"
#include "ZCommandTable.h"
#include "ZConfig.h"
#include "ZOptionsMenu.h"
#include "ZRunningDialogs.h"
#include "ZSingleSelectDlg.h"

#include <QListWidget>
#include <QTest>

#include <utime.h>

namespace {
// The text put in for %2 lands inside [Panel1], after its Default line. It has to end with a
// newline, or the [Panel2] header would be joined to it.
const char panels[] = "[General]\nTwoPanels = 1\nLang = test.lng\n[Panel1]\nDefault = %1/left\n%2"
                      "[Panel2]\nDefault = %1/right\n";

QByteArray settings(const QByteArray &panel1 = QByteArray())
{
    // Only %2 is filled here; %1 goes on unchanged to the fixture's reset(). An empty argument
    // just removes the mark.
    return QByteArray(panels).replace("%2", panel1);
}

// Takes seconds since the epoch. A failed QVERIFY leaves only this helper: the test is marked as
// failed but its caller runs on.
void setTime(const QString &path, qint64 secs)
{
    // The two fields are the access time and the modification time, set alike.
    const struct utimbuf times{secs, secs};
    QVERIFY(utime(QFile::encodeName(path).constData(), &times) == 0);
}
}

// The panel's orders, chosen from the options menu by keys: folders first,
// each key either way, the cursor and the check marks kept; the order is the
// panel's own setting, and without one the panel keeps the handset's order.
class tst_FileBrowserOrder : public QObject
{
    Q_OBJECT
    OrvaneFixture fx;
    // Declared after the fixture, so it is destroyed first and the window never outlives the files
    // it shows.
    QScopedPointer<Orvane> w;

    void start(const QByteArray &panel1 = QByteArray(), const QByteArray &lang = QByteArray())
    {
        // The old window has to go before the fixture under it is reset.
        w.reset();
        fx.reset(settings(panel1), lang);
        fx.mkdir("right");
        // These two names tell the orders apart: by character codes "b 10" comes first, since '1'
        // is below '9', while by name 9 comes before 10. The right panel would thus show it if it
        // took over the left panel's choice of name order.
        fx.write("right/b 10", "x");
        fx.write("right/b 9", "x");
        fx.mkdir("left/alpha");
        fx.mkdir("left/Dir 2");
        fx.mkdir("left/dir 10");
        // Sizes and times rank the files differently: "c" is the smallest but the newest. The
        // mixed case and the numbers 9 and 10 separate name order from character codes.
        const struct {
            const char *name;
            int size;
            qint64 time;
        } files[] = {{"b 10.txt", 300, 3000}, {"B 9.jpg", 100, 1000}, {"a.TXT", 200, 2000}, {"c", 0, 4000}};
        for (const auto &f : files) {
            fx.write(QStringLiteral("left/") + QLatin1String(f.name), QByteArray(f.size, 'x'));
            setTime(fx.path(QStringLiteral("left/") + QLatin1String(f.name)), f.time);
        }
        // Folder times run against name order, with alpha the newest, so the date rows can show
        // that folders are sorted by date too.
        setTime(fx.path("left/alpha"), 3000);
        setTime(fx.path("left/Dir 2"), 1000);
        setTime(fx.path("left/dir 10"), 2000);
        w.reset(fx.window());
    }

    static QStringList names(FileBrowser *panel)
    {
        QStringList out;
        for (int row = 0; row < panel->count(); ++row)
            out.append(panel->itemName(row));
        return out;
    }

    // The options menu's Sort item, then the order at index in the choice list, by keys.
    void chooseOrder(int index)
    {
        // Stays -1 if the dialog never came up or was of another type, so the count compared at
        // the end fails.
        int offered = -1;
        QString title;
        // Set up before the menu is used, because the handler must be waiting when the dialog
        // starts to run.
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            auto *dlg = qobject_cast<ZSingleSelectDlg *>(d);
            QVERIFY(dlg);
            title = dlg->windowTitle();
            offered = dlg->getListBox()->count();
            // Steps start from the highlighted row, which is the order now in force: from 5 to 8
            // takes three Downs. The loop below reads the row afresh, so it adds nothing once the
            // target is reached.
            for (int row = dlg->getListBox()->currentRow(); row < index; ++row)
                KeyDriver::click(d, Qt::Key_Down);
            for (int row = dlg->getListBox()->currentRow(); row > index; --row)
                KeyDriver::click(d, Qt::Key_Up);
            KeyDriver::click(d, Qt::Key_Return);
        });
        MenuDriver::choose(w.data(), w->optionsMenu, ZCommandTable::row(ZCommandTable::Sort).menuPos);
        // The handler writes to this method's locals by reference, so the dialog must be over
        // before they are compared and go out of scope.
        QTRY_VERIFY(!ZRunningDialogs::top());
        QCOMPARE(title, zUtils->msg(IDS_SORT));
        QCOMPARE(offered, ZSortOrder::Choices);
    }

    void cursorOn(const QString &name)
    {
        FileBrowser *p = w->panel1;
        for (int row = 0; row < p->count(); ++row) {
            if (p->itemName(row) == name)
                p->setCurrentItem(row);
        }
        // Fails when no row bears the name, as the cursor then stayed where it was.
        QCOMPARE(p->itemName(p->currentItem()), name);
    }

private slots:
    void eachOrder_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("expected");
        // The handset's order is no setting: a file that never named one names none.
        QTest::newRow("character codes") << 0 << "?"
                                         << QStringList{"..", "Dir 2", "alpha", "dir 10", "B 9.jpg", "a.TXT", "b 10.txt", "c"};
        // Case is ignored and digits count as numbers: "Dir 2" precedes "dir 10", and "B 9.jpg"
        // precedes "b 10.txt".
        QTest::newRow("name") << 1 << "name"
                              << QStringList{"..", "alpha", "Dir 2", "dir 10", "a.TXT", "B 9.jpg", "b 10.txt", "c"};
        // Descending turns the folders round as well, but within their own group, and ".." stays
        // on top.
        QTest::newRow("name, descending")
            << 2 << "name-desc" << QStringList{"..", "dir 10", "Dir 2", "alpha", "c", "b 10.txt", "B 9.jpg", "a.TXT"};
        QTest::newRow("extension") << 3 << "extension"
                                   << QStringList{"..", "alpha", "Dir 2", "dir 10", "c", "B 9.jpg", "a.TXT", "b 10.txt"};
        // Only the extensions are reversed. The tie between a.TXT and b 10.txt is still settled by
        // ascending name, and the folders keep ascending name order.
        QTest::newRow("extension, descending")
            << 4 << "extension-desc" << QStringList{"..", "alpha", "Dir 2", "dir 10", "a.TXT", "b 10.txt", "B 9.jpg", "c"};
        QTest::newRow("size") << 5 << "size"
                              << QStringList{"..", "alpha", "Dir 2", "dir 10", "c", "B 9.jpg", "a.TXT", "b 10.txt"};
        QTest::newRow("size, descending")
            << 6 << "size-desc" << QStringList{"..", "alpha", "Dir 2", "dir 10", "b 10.txt", "a.TXT", "B 9.jpg", "c"};
        // By the times given in start(), folders come out as 1000, 2000, 3000 and files as 1000 to
        // 4000.
        QTest::newRow("date") << 7 << "date"
                              << QStringList{"..", "Dir 2", "dir 10", "alpha", "B 9.jpg", "a.TXT", "b 10.txt", "c"};
        QTest::newRow("date, descending")
            << 8 << "date-desc" << QStringList{"..", "alpha", "dir 10", "Dir 2", "c", "b 10.txt", "a.TXT", "B 9.jpg"};
    }
    void eachOrder()
    {
        QFETCH(int, choice);
        QFETCH(QString, setting);
        QFETCH(QStringList, expected);
        start();
        const QStringList handsetOrder{"..", "Dir 2", "alpha", "dir 10", "B 9.jpg", "a.TXT", "b 10.txt", "c"};
        QCOMPARE(names(w->panel1), handsetOrder);
        // Away from the default and back again, so each row is a choice made.
        if (choice == 0)
            chooseOrder(5);
        // The file's row differs between orders: 5 by character codes, 4 by name, 6 by size. The
        // cursor therefore has to follow the file, not the row number.
        cursorOn("a.TXT");
        chooseOrder(choice);
        QCOMPARE(names(w->panel1), expected);
        QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), QStringLiteral("a.TXT"));
        QCOMPARE(w->panel1->currentItemPath, fx.path("left/a.TXT"));
        // The other panel keeps its own order.
        QCOMPARE(names(w->panel2), QStringList({"..", "b 10", "b 9"}));

        // Written with the settings, and read at the next start.
        const QString cfg = fx.prog + QStringLiteral("/Selvant.cfg");
        zUtils->SaveSettings(cfg);
        // Read through a fresh ZConfig, so the value comes from the saved file. The "?" default
        // stands for a missing key, which is what choice 0 expects.
        QCOMPARE(ZConfig(cfg).readEntry(QStringLiteral("Panel1"), QStringLiteral("SortOrder"), QStringLiteral("?")),
                 setting);
        QCOMPARE(ZConfig(cfg).readEntry(QStringLiteral("Panel2"), QStringLiteral("SortOrder"), QStringLiteral("?")),
                 QStringLiteral("?"));
        // The tree is rebuilt, so the order can come only from the setting. For choice 0 this
        // passes a literal "?", which names no order and leaves the panel with character codes.
        start("SortOrder = " + setting.toUtf8() + "\n");
        QCOMPARE(names(w->panel1), expected);
        QCOMPARE(names(w->panel2), QStringList({"..", "b 10", "b 9"}));
    }

    // Without the setting nothing is written, and the panel lists by codes.
    void absentSettingStaysAbsent()
    {
        start();
        const QString cfg = fx.prog + QStringLiteral("/Selvant.cfg");
        zUtils->SaveSettings(cfg);
        QVERIFY(!TestFile::read(cfg).contains("SortOrder"));
        // An unknown name is treated like a missing setting.
        start("SortOrder = by-colour\n");
        QCOMPARE(names(w->panel1), QStringList({"..", "Dir 2", "alpha", "dir 10", "B 9.jpg", "a.TXT", "b 10.txt", "c"}));
    }

    // In multi-select mode a new order keeps what was checked.
    void checkMarksStay()
    {
        start();
        // Switches the panel to multi-select, where Return checks the row under the cursor.
        KeyDriver::click(w->panel1, Qt::Key_0);
        QVERIFY(w->panel1->checkedListBox);
        cursorOn("c");
        KeyDriver::click(w->panel1, Qt::Key_Return);
        cursorOn("B 9.jpg");
        KeyDriver::click(w->panel1, Qt::Key_Return);
        QCOMPARE(w->panel1->checkedCount(), 2);
        // Largest first moves "B 9.jpg" from row 4 to row 6 and puts "b 10.txt" on row 4, so marks
        // kept by row number would end up on the wrong file.
        chooseOrder(6);
        QVERIFY(w->panel1->checkedListBox);
        QStringList checked;
        for (int row = 0; row < w->panel1->count(); ++row) {
            if (w->panel1->itemChecked(row))
                checked.append(w->panel1->itemName(row));
        }
        QCOMPARE(checked, QStringList({"B 9.jpg", "c"}));
        QCOMPARE(w->panel1->checkedCount(), 2);
        // 100 bytes for "B 9.jpg" plus 0 for the empty "c".
        QCOMPARE(w->panel1->checkedBytes(), 100);
        QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), QStringLiteral("B 9.jpg"));
    }

    // The choice list offers the orders in the window's language, the current one highlighted.
    void choicesInBothLanguages_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("built-in") << QByteArray()
                                  << QString::fromUtf8("Коды символов|Имя, А–Я|Имя, Я–А|Расширение, А–Я|Расширение, Я–А|"
                                                       "Размер, от меньших|Размер, от больших|Дата, от старых|"
                                                       "Дата, от новых")
                                         .split(QLatin1Char('|'));
        QTest::newRow("English.lng") << TestFile::read(SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng")))
                                     << QStringLiteral("Character codes|Name, A–Z|Name, Z–A|Extension, A–Z|Extension, Z–A|"
                                                       "Size, smallest first|Size, largest first|Date, oldest first|"
                                                       "Date, newest first")
                                            .split(QLatin1Char('|'));
    }
    void choicesInBothLanguages()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QStringList, expected);
        // Starts from the last order in the list, so a highlight left on the first row would be
        // noticed.
        start("SortOrder = date-desc\n", lang);
        QStringList shown;
        int current = -1;
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            QListWidget *list = qobject_cast<ZSingleSelectDlg *>(d)->getListBox();
            for (int i = 0; i < list->count(); ++i)
                shown.append(list->item(i)->text());
            current = list->currentRow();
            // Escape leaves without choosing; the last check confirms that the order is still
            // date, descending.
            KeyDriver::click(d, Qt::Key_Escape);
        });
        MenuDriver::choose(w.data(), w->optionsMenu, ZCommandTable::row(ZCommandTable::Sort).menuPos);
        QTRY_VERIFY(!ZRunningDialogs::top());
        QCOMPARE(shown, expected);
        // A set drops duplicates, so two choices sharing one text would make it smaller than the
        // number of orders.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), ZSortOrder::Choices);
        QCOMPARE(current, 8);
        QCOMPARE(w->panel1->sortOrder(), ZSortOrder(ZSortOrder::Date, true));
    }
};

QTEST_MAIN(tst_FileBrowserOrder)
#include "tst_FileBrowserOrder.moc"
