/*
 * Types on a list and checks which rows the find leaves in view, where the cursor stands and
 * whether the find is still open. One table of key steps serves two widgets, the ZListBox and the
 * QListWidget inside a ZSingleSelectDlg, so both must answer alike. play() turns the table's
 * strings into key events, and the shownNames() overloads read back the rows in view. The
 * remaining tests cover check marks, a large source, rows replaced during a find, and a list where
 * the find was not turned on.
 */
#include "ZFindLine.h"
#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZListBoxSource.h"
#include "ZListFind.h"
#include "ZSingleSelectDlg.h"

#include "KeyDriver.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {
const QStringList names = {"..", "Alpha.txt", "beta.JPG", "Gamma.jpg", "delta 10", QString::fromUtf8("Ёлка.png")};

// Rows "row N" whose names the source knows without making their items.
class NamedSource : public ZListBoxSource
{
public:
    NamedSource(ZListBox *list, int rows, int *made)
        : m_list(list)
        , m_rows(rows)
        , m_made(made)
    {
    }
    int count() const override { return m_rows; }
    ZListBoxItem *makeItem(int row) override
    {
        ++*m_made;
        auto *item = new ZListBoxItem(m_list, QStringLiteral("%C%I%M"));
        item->appendSubItem(item->textCell(), QStringLiteral("row %1").arg(row));
        return item;
    }
    int lineCount() const override { return 1; }
    bool hasCheckBox(int) const override { return true; }
    // Has to give the same text as the first line made by makeItem, since the find matches on this
    // while the item supplies what is drawn.
    std::optional<QString> firstLine(int row) const override { return QStringLiteral("row %1").arg(row); }

private:
    ZListBox *m_list;
    int m_rows;
    int *m_made;
};

// Types text on w as a keyboard does: the key of each character with its text.
void type(QWidget *w, const QString &text)
{
    // Qt's key codes for letters are those of the capitals, so "j" is sent as Qt::Key_J while the
    // text stays "j" in its own case.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Plays steps as keys on w: "<Name>" is one key, anything else is typed.
void play(QWidget *w, const QStringList &steps)
{
    static const QHash<QString, int> keys = {
        {"<4>", Qt::Key_4},       {"<BS>", Qt::Key_Backspace}, {"<C>", Qt::Key_F3},       {"<Esc>", Qt::Key_Escape},
        {"<F2>", Qt::Key_F2},     {"<Ret>", Qt::Key_Return},   {"<Down>", Qt::Key_Down},  {"<Up>", Qt::Key_Up},
        {"<Left>", Qt::Key_Left}, {"<PgDn>", Qt::Key_PageDown}, {"<End>", Qt::Key_End},
    };
    for (const QString &step : steps) {
        // A step missing from the table is typed character by character. A new key name must
        // therefore be added to the table first, or its brackets and letters end up as text.
        if (keys.contains(step))
            QTest::keyClick(w, Qt::Key(keys.value(step)));
        else
            type(w, step);
    }
}

QStringList shownNames(const ZListBox &list)
{
    QStringList shown;
    const QAbstractItemModel *model = list.model();
    // The model holds just the rows in view, so rowOf() turns its index into a row counted among
    // all, which getSubItemText expects. Cell 1 is the text cell of %I%M, so this overload suits
    // lists with that layout.
    for (int r = 0; r < model->rowCount(); ++r)
        shown << list.getSubItemText(list.rowOf(model->index(r, 0)), 1, 0);
    return shown;
}

QStringList shownNames(const QListWidget &list)
{
    QStringList shown;
    // Unlike the ZListBox model, a QListWidget keeps its rows and hides those left out, so hidden
    // ones are skipped here.
    for (int r = 0; r < list.count(); ++r) {
        if (!list.isRowHidden(r))
            shown << list.item(r)->text();
    }
    return shown;
}
}

class tst_ZListFind : public QObject
{
    Q_OBJECT

    static void fill(ZListBox &list, const QString &layout = QStringLiteral("%I%M"))
    {
        for (const QString &name : names) {
            auto *item = new ZListBoxItem(&list, layout);
            item->appendSubItem(item->textCell(), name);
            list.insertItem(item);
        }
    }

    static void steps_data()
    {
        // The other columns describe the state after the last step: the names in view, the text of
        // the current row, and whether the find is open.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("open");
        const QStringList jpg{"beta.JPG", "Gamma.jpg"};
        QTest::newRow("a letter opens and narrows") << QStringList{"jpg"} << jpg << "beta.JPG" << true;
        QTest::newRow("capitals find small letters") << QStringList{"JpG"} << jpg << "beta.JPG" << true;
        QTest::newRow("Cyrillic in any case")
            << QStringList{QString::fromUtf8("ёЛ")} << QStringList{QString::fromUtf8("Ёлка.png")}
            << QString::fromUtf8("Ёлка.png") << true;
        // The 4 that opens the find is not part of the text. Otherwise the search would be for 410
        // and find nothing.
        QTest::newRow("key 4 opens, digits find digits") << QStringList{"<4>", "10"} << QStringList{"delta 10"}
                                                         << "delta 10" << true;
        // 5 7 4 is "jpg", and "lph" too.
        QTest::newRow("keypad digits spell Latin letters")
            << QStringList{"<4>", "574"} << QStringList{"Alpha.txt", "beta.JPG", "Gamma.jpg"} << "Alpha.txt" << true;
        // On the keypad 3 stands for ё and 4 for both л and к, so 344 spells the first three
        // letters of the name.
        QTest::newRow("keypad digits spell Cyrillic letters")
            << QStringList{"<4>", "344"} << QStringList{QString::fromUtf8("Ёлка.png")} << QString::fromUtf8("Ёлка.png")
            << true;
        // The second 4 is typed and matches g, h and i: Alpha.txt stays for its h, while delta 10
        // has no such letter and goes.
        QTest::newRow("key 4 types once open")
            << QStringList{"<4>", "<4>"}
            << QStringList{"Alpha.txt", "beta.JPG", "Gamma.jpg", QString::fromUtf8("Ёлка.png")} << "Alpha.txt" << true;
        QTest::newRow("M is the mute key, it opens nothing") << QStringList{"m"} << names << ".." << false;
        QTest::newRow("M types once open") << QStringList{"<4>", "m"} << QStringList{"Gamma.jpg"} << "Gamma.jpg"
                                           << true;
        QTest::newRow("Backspace takes back a character") << QStringList{"jpgx", "<BS>"} << jpg << "beta.JPG" << true;
        QTest::newRow("C takes back a character") << QStringList{"jpgx", "<C>"} << jpg << "beta.JPG" << true;
        // Three Backspaces empty the text but leave the find open. After "t" the cursor stays on
        // beta.JPG, which is still in view, and does not jump to the first match.
        QTest::newRow("a shorter text shows more again")
            << QStringList{"jpg", "<BS>", "<BS>", "<BS>", "t"} << QStringList{"Alpha.txt", "beta.JPG", "delta 10"}
            << "beta.JPG" << true;
        // Two rows are in view, so the second Down has nowhere to go and the cursor stays on
        // Gamma.jpg.
        QTest::newRow("Down moves among the rows shown") << QStringList{"jpg", "<Down>", "<Down>"} << jpg
                                                         << "Gamma.jpg" << true;
        // The name Ёлка.png is left out because its а is the Cyrillic letter, not the Latin one
        // typed.
        QTest::newRow("the page keys page among them") << QStringList{"a", "<PgDn>"}
                                                       << QStringList{"Alpha.txt", "beta.JPG", "Gamma.jpg", "delta 10"}
                                                       << "delta 10" << true;
        QTest::newRow("Return keeps the cursor, shows all") << QStringList{"jpg", "<Down>", "<Ret>"} << names
                                                            << "Gamma.jpg" << false;
        // The first Down moves to Alpha.txt before the find opens. That is the place Escape goes
        // back to, whatever moves were made during the find.
        QTest::newRow("Escape puts the cursor back") << QStringList{"<Down>", "jpg", "<Down>", "<Esc>"} << names
                                                     << "Alpha.txt" << false;
        QTest::newRow("the close key puts it back") << QStringList{"<Down>", "jpg", "<Down>", "<F2>"} << names
                                                    << "Alpha.txt" << false;
        // The first C removes the j and the second finds the text empty, which closes the find as
        // Escape does.
        QTest::newRow("C on an empty text closes") << QStringList{"<Down>", "<4>", "j", "<C>", "<C>"} << names
                                                   << "Alpha.txt" << false;
        QTest::newRow("another key closes, keeping the cursor") << QStringList{"jpg", "<Down>", "<Left>"} << names
                                                                << "Gamma.jpg" << false;
        QTest::newRow("nothing found") << QStringList{"zz"} << QStringList() << QString() << true;
        // With no row in view there is nothing to keep the cursor on, so Return acts here as
        // Escape does.
        QTest::newRow("Return on nothing puts the cursor back") << QStringList{"<Down>", "zz", "<Ret>"} << names
                                                                << "Alpha.txt" << false;
    }

private slots:
    void listBox_data() { steps_data(); }
    void listBox()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        QFETCH(bool, open);
        ZListBox list;
        list.setFindByTyping(true);
        list.resize(240, 200);
        fill(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Created after the list is filled and shown, so it records just the moves made by the
        // played keys.
        QSignalSpy moves(&list, &ZListBox::highlighted);
        play(&list, steps);
        QCOMPARE(shownNames(list), shown);
        QCOMPARE(list.getSubItemText(list.currentItem(), 1, 0), current);
        QCOMPARE(list.isFindOpen(), open);
        // The rows told are counted among all rows, as item() counts them.
        if (!moves.isEmpty())
            QCOMPARE(moves.last().at(0).toInt(), list.currentItem());
        QCOMPARE(list.find()->line()->isVisible(), open);
        QCOMPARE(list.findChild<QLabel *>("findNoMatch")->isVisible(), open && shown.isEmpty());
        if (open)
            QVERIFY(list.find()->line()->shownText().startsWith(ZFindLine::text(ZFindLine::Prompt)));
    }

    // vantor's picker: the same keys on the platform's choice list.
    void choiceList_data() { steps_data(); }
    void choiceList()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        QFETCH(bool, open);
        ZSingleSelectDlg dlg("Vantor", "/media");
        dlg.addItemsList(names);
        dlg.setFindByTyping(true);
        QListWidget *list = dlg.getListBox();
        int result = -1;
        QStringList seen;
        QString at;
        bool wasOpen = false;
        bool noMatch = false;
        // exec() blocks until the dialog closes, so the keys are played from inside it. The
        // results go into locals and are compared afterwards, because a failing QCOMPARE in the
        // lambda would leave the lambda and not the test.
        KeyDriver::whenDialogRuns([&](QWidget *) {
            play(list, steps);
            seen = shownNames(*list);
            // A QListWidget can keep a current row that is hidden. That counts as no current row
            // here, to match the empty text in the table.
            at = list->currentRow() >= 0 && !list->isRowHidden(list->currentRow()) ? list->currentItem()->text()
                                                                                   : QString();
            wasOpen = dlg.find()->isOpen();
            noMatch = list->findChild<QLabel *>("findNoMatch")->isVisible();
            // Return closes an open find, and then chooses.
            if (wasOpen)
                QTest::keyClick(list, Qt::Key_Return);
            QTest::keyClick(list, Qt::Key_Return);
        });
        result = dlg.exec();
        QCOMPARE(seen, shown);
        QCOMPARE(at, current);
        QCOMPARE(wasOpen, open);
        QCOMPARE(noMatch, open && shown.isEmpty());
        QCOMPARE(result, 1);
        // The index chosen is that of all entries; after nothing found, the
        // entry the cursor was on before.
        const int before = steps.first() == QLatin1String("<Down>") ? 1 : 0;
        // After "jpg" the result is 2, the place of beta.JPG in names, and not 0, its place among
        // the rows in view.
        QCOMPARE(dlg.getCheckedItemIndex(), current.isEmpty() ? before : int(names.indexOf(current)));
    }

    void checkMarksStayWhileNarrowed()
    {
        ZListBox list;
        list.setFindByTyping(true);
        list.resize(240, 200);
        fill(list, QStringLiteral("%C%I%M"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.checkItem(1, true); // Alpha.txt, left out below
        list.checkItem(3, true); // Gamma.jpg
        play(&list, {"jpg", "<Down>"});
        // The find puts the cursor on row 2 and Down moves it to 3. Both numbers count all rows,
        // as do those passed to itemChecked below.
        QCOMPARE(list.currentItem(), 3);
        QVERIFY(list.itemChecked(1));
        QVERIFY(list.itemChecked(3));
        QVERIFY(!list.itemChecked(2));
        play(&list, {"<Ret>"}); // closes the find; it checks nothing
        QVERIFY(!list.isFindOpen());
        QVERIFY(list.itemChecked(1));
        QVERIFY(list.itemChecked(3));
        QVERIFY(!list.itemChecked(2));
        play(&list, {"<Ret>"}); // the list's own select key again
        QVERIFY(!list.itemChecked(3));
    }

    // A list of 100,000 rows narrows on the names its source knows: no item
    // is made for a row that is never shown.
    void aLargeSourceIsNarrowedWithoutItsItems()
    {
        ZListBox list;
        list.setFindByTyping(true);
        list.resize(240, 200);
        int made = 0;
        list.setSource(std::make_unique<NamedSource>(&list, 100000, &made));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        play(&list, {"row 9999"});
        QCOMPARE(list.model()->rowCount(), 11); // 9999 and 99990 to 99999
        // The cursor goes to the first match, which is row 9999 itself.
        QCOMPARE(list.currentItem(), 9999);
        play(&list, {"<End>"});
        QCOMPARE(list.currentItem(), 99999);
        // The bound leaves room for the rows drawn before the find and those drawn during it, yet
        // is far below the 100,000 that matching through items would make.
        QVERIFY2(made < 100, qPrintable(QString::number(made)));
        list.checkItem(99995, true);
        play(&list, {"<Esc>"});
        QCOMPARE(list.model()->rowCount(), 100000);
        // The cursor was on row 0 before the find, so it returns there, while the mark set during
        // the find stays.
        QCOMPARE(list.currentItem(), 0);
        QVERIFY(list.itemChecked(99995));
    }

    void newRowsCloseTheFind()
    {
        ZListBox list;
        list.setFindByTyping(true);
        fill(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        play(&list, {"jpg"});
        QVERIFY(list.isFindOpen());
        // Rows are replaced while the find is open. It must close by itself, or it would go on
        // narrowing by a text typed for the old rows.
        list.clear();
        fill(list);
        QVERIFY(!list.isFindOpen());
        // Polled, so that the list may take a turn of the event loop to show its rows in full
        // again.
        QTRY_COMPARE(shownNames(list), names);
        QVERIFY(!list.find()->line()->isVisible());
    }

    void offAtFirst()
    {
        ZListBox list;
        fill(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        play(&list, {"jpg", "<4>"});
        // Without setFindByTyping no find object exists, so callers must check find() before using
        // it. Neither letters nor key 4 narrow the list.
        QVERIFY(!list.find());
        QCOMPARE(shownNames(list), names);
    }
};

QTEST_MAIN(tst_ZListFind)
#include "tst_ZListFind.moc"
