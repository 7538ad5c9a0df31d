/*
 * Runs the selection dialog and ends it by key, mouse or soft key, then compares the result of
 * exec() and the checked index. A choice gives 1 and the row's index; a cancel gives 0, and the
 * index is then -1. Since exec() blocks, the actions are queued beforehand with whenDialogRuns or
 * answerNextDialog, and they have to close the dialog for the test to go on. Two cases do without
 * exec() and look at the labels and the drawn rows.
 */
#include "KeyDriver.h"
#include "ZRunningDialogs.h"
#include "ZSingleSelectDlg.h"
#include "ZSoftKey.h"
#include "ZTextCheck.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

class tst_ZSingleSelectDlg : public QObject
{
    Q_OBJECT

    static QStringList entries() { return {"../", "Music/", "a b.wav", "c.ogg"}; }

    // Reads the texts back from the list widget, so the test sees what the dialog really holds.
    // The cast is unchecked: the widget passed in must be a ZSingleSelectDlg.
    static QStringList listed(QWidget *dialog)
    {
        QStringList texts;
        QListWidget *list = static_cast<ZSingleSelectDlg *>(dialog)->getListBox();
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

private slots:
    void keysChooseOrCancel_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("index");
        // The first entry is current at the start, so the number of downs is also the index
        // expected: two downs lead from 0 to 2.
        QTest::newRow("Return on the first entry") << 0 << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("Return after two downs") << 2 << int(Qt::Key_Return) << 1 << 2;
        QTest::newRow("left soft key F10") << 3 << int(Qt::Key_F10) << 1 << 3;
        QTest::newRow("left soft key Menu") << 1 << int(Qt::Key_Menu) << 1 << 1;
        // The current row has moved to 2 by then, yet a cancelled run reports -1 and not that row.
        QTest::newRow("Escape cancels") << 2 << int(Qt::Key_Escape) << 0 << -1;
    }
    void keysChooseOrCancel()
    {
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, index);
        ZSingleSelectDlg dlg("Vantor", "/media", nullptr, "ZSingleSelectDlg", true, {}, 0);
        dlg.addItemsList(entries());
        QStringList seen;
        bool tracked = false;
        // The findings are stored here and compared after exec(). A failing QCOMPARE would return
        // from the lambda before the key that closes the dialog, and exec() would go on waiting.
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            tracked = d == &dlg && ZRunningDialogs::top() == &dlg;
            seen = listed(d);
            for (int i = 0; i < downs; ++i)
                KeyDriver::click(d, Qt::Key_Down);
            KeyDriver::click(d, key);
        });
        QCOMPARE(dlg.exec(), result);
        QVERIFY(tracked);
        QCOMPARE(seen, entries());
        QCOMPARE(dlg.getCheckedItemIndex(), index);
        // Once exec() has returned, the dialog no longer counts as running.
        QVERIFY(!ZRunningDialogs::top());
    }

    void endsInOneKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("End") << int(Qt::Key_End) << 3;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        // The last of the four entries has index 3, and holding Down has to get there as End does.
        QTest::newRow("Down held") << int(Qt::Key_Down) << 3;
    }
    void endsInOneKey()
    {
        QFETCH(int, key);
        QFETCH(int, index);
        ZSingleSelectDlg dlg("Vantor", "/media", nullptr, "ZSingleSelectDlg", true, {}, 0);
        dlg.addItemsList(entries());
        // Starting from row 1, Home and End both have to move, to 0 and to 3, so neither passes by
        // standing still.
        dlg.getListBox()->setCurrentRow(1);
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            QListWidget *list = static_cast<ZSingleSelectDlg *>(d)->getListBox();
            // The key stays down while the row is polled, because a held Down needs time to reach
            // the end; a click would release it at once.
            KeyDriver::press(list, key);
            QTRY_COMPARE_WITH_TIMEOUT(list->currentRow(), index, 3000); // a hold: after its second
            KeyDriver::release(list, key);
            KeyDriver::click(d, Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), 1);
        QCOMPARE(dlg.getCheckedItemIndex(), index);
    }

    void showsTitleAndPrompt()
    {
        ZSingleSelectDlg dlg("History", "Select a folder");
        QCOMPARE(dlg.windowTitle(), QString("History"));
        QStringList labels;
        for (QLabel *l : dlg.findChildren<QLabel *>())
            labels << l->text();
        QVERIFY(labels.contains("History"));
        QVERIFY(labels.contains("Select a folder"));
        // The box has to fit a screen 240 pixels wide.
        QVERIFY(dlg.width() <= 240);
    }

    // Long paths that begin alike stay apart: the list cuts them in the middle.
    void longEntriesKeepTheirEnds()
    {
        ZSingleSelectDlg dlg("History", "Choose a folder:");
        // The paths differ in their last folder alone. Cut at the right end, both rows would look
        // the same.
        dlg.addItemsList({QStringLiteral("/ezxlocal/download/mystuff/pictures/camera/2026/holidays"),
                          QStringLiteral("/ezxlocal/download/mystuff/pictures/camera/2026/birthday")});
        dlg.resize(240, 320);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The items hold the full paths however they are drawn, so the rows are taken from the
        // viewport and not from the item texts.
        const QStringList rows = ZTextCheck::lines(dlg.getListBox()->viewport());
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows.at(0).endsWith(QLatin1String("holidays")) && rows.at(1).endsWith(QLatin1String("birthday")),
                 qPrintable(rows.join(u'|')));
    }

    void doubleClickChooses()
    {
        ZSingleSelectDlg dlg("Vantor", "/");
        dlg.addItemsList(entries());
        KeyDriver::whenDialogRuns([](QWidget *d) {
            QListWidget *list = static_cast<ZSingleSelectDlg *>(d)->getListBox();
            const QRect row = list->visualItemRect(list->item(1));
            // A single click goes first, as when a user double-clicks.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
            // If the double click chose nothing, Escape closes the dialog, so that exec() returns
            // and the case fails instead of hanging.
            if (d->isVisible())
                KeyDriver::click(d, Qt::Key_Escape);
        });
        QCOMPARE(dlg.exec(), 1);
        QCOMPARE(dlg.getCheckedItemIndex(), 1);
    }

    void softKeysChooseAndCancel()
    {
        ZSingleSelectDlg dlg("Vantor", "/");
        dlg.addItemsList(entries());
        // The same dialog runs twice: the right soft key cancels the first run, the left one
        // accepts the second.
        KeyDriver::whenDialogRuns([](QWidget *d) { d->findChild<ZSoftKey *>()->click(ZSoftKey::RIGHT); });
        QCOMPARE(dlg.exec(), 0);
        KeyDriver::whenDialogRuns([](QWidget *d) {
            // One Down has to end at index 1, so the second run must start from the first entry.
            KeyDriver::click(d, Qt::Key_Down);
            d->findChild<ZSoftKey *>()->click(ZSoftKey::LEFT);
        });
        QCOMPARE(dlg.exec(), 1);
        QCOMPARE(dlg.getCheckedItemIndex(), 1);
    }

    // An empty list has nothing to choose: Return leaves the box running.
    void emptyListCannotBeChosen()
    {
        ZSingleSelectDlg dlg("Vantor", "/");
        bool stillRunning = false;
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            KeyDriver::click(d, Qt::Key_Return);
            // Taken between the two keys: the dialog must still be visible and topmost after
            // Return. The Escape that follows is what lets exec() return.
            stillRunning = d->isVisible() && ZRunningDialogs::top() == d;
            KeyDriver::click(d, Qt::Key_Escape);
        });
        QCOMPARE(dlg.exec(), 0);
        QVERIFY(stillRunning);
        QCOMPARE(dlg.getCheckedItemIndex(), -1);
    }

    // A cancelled second run does not report the first run's choice.
    void cancelAfterChoiceReportsNone()
    {
        ZSingleSelectDlg dlg("Vantor", "/");
        dlg.addItemsList(entries());
        // This run leaves index 0 behind, which the cancelled run after it has to replace with -1.
        KeyDriver::answerNextDialog(Qt::Key_Return);
        QCOMPARE(dlg.exec(), 1);
        QCOMPARE(dlg.getCheckedItemIndex(), 0);
        KeyDriver::answerNextDialog(Qt::Key_Escape);
        QCOMPARE(dlg.exec(), 0);
        QCOMPARE(dlg.getCheckedItemIndex(), -1);
    }
};

QTEST_MAIN(tst_ZSingleSelectDlg)
#include "tst_ZSingleSelectDlg.moc"
