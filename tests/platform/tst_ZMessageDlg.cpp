/*
 * Runs message boxes and answers them from within. Since exec() blocks, a test first hands
 * KeyDriver a callback, which gets the running box, notes what it sees in the test's locals and
 * ends the box; the checks follow after exec() has returned. The soft key texts are kept outside
 * the boxes, so a text set in one test is still there in later ones.
 */
#include "KeyDriver.h"
#include "ZMessageDlg.h"
#include "ZSoftKey.h"
#include "ZSoftKeyTexts.h"
#include "ZTextCheck.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <QTest>

class tst_ZMessageDlg : public QObject
{
    Q_OBJECT
private slots:
    void answersByKeys_data()
    {
        // Type 1 is the question and type 2 the notice. The left soft key and Return must both
        // give 1, the right soft key 0.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("question, left soft key") << 1 << int(Qt::Key_F10) << 1;
        QTest::newRow("question, Return") << 1 << int(Qt::Key_Return) << 1;
        QTest::newRow("question, right soft key") << 1 << int(Qt::Key_Escape) << 0;
        QTest::newRow("notice, left soft key") << 2 << int(Qt::Key_F10) << 1;
        QTest::newRow("notice, Return") << 2 << int(Qt::Key_Return) << 1;
    }
    void answersByKeys()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, result);
        ZMessageDlg dlg(QStringLiteral("Orvane"), QStringLiteral("Copy?"), type, 0, nullptr, "dlgw");
        QCOMPARE(dlg.objectName(), QStringLiteral("dlgw"));
        QCOMPARE(dlg.type(), type);
        QString seenTitle;
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            // The cast holds because dlg is the box that runs here. The title is copied out and
            // compared after exec(), when the box has been answered.
            seenTitle = static_cast<ZMessageDlg *>(top)->title();
            KeyDriver::click(top, key);
        });
        QCOMPARE(dlg.exec(), result);
        QCOMPARE(seenTitle, QStringLiteral("Orvane"));
        QVERIFY(!KeyDriver::topDialog());
    }

    void softKeysAreClickable()
    {
        ZMessageDlg dlg(QStringLiteral("t"), QStringLiteral("x"), ZMessageDlg::TypeConfirm);
        // Clicking the right soft key must give the same 0 as Escape does for a question.
        KeyDriver::whenDialogRuns([](QWidget *top) { top->findChild<ZSoftKey *>()->click(ZSoftKey::RIGHT); });
        QCOMPARE(dlg.exec(), 0);
        QCOMPARE(dlg.text(), QStringLiteral("x"));
    }

    // A box grows with its text up to the screen's height; a longer text scrolls
    // with the joystick until its last line shows, and every line of it fits
    // the box's width.
    void growsAndScrolls_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("six lines") << 6 << false;
        QTest::newRow("sixty lines") << 60 << true;
    }
    void growsAndScrolls()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        // This first line has no blank to wrap at, which puts the width check to the test even in
        // the one-line row.
        QStringList text{QStringLiteral("/ezxlocal/download/a/rather/long/folder/name/without/blanks/in/it")};
        // Counting starts at 1 because the folder name is already the first line: for six lines,
        // five pictures are added.
        for (int i = 1; i < lines; ++i)
            text << QStringLiteral("holiday-picture-%1.jpg").arg(i);
        ZMessageDlg dlg(QStringLiteral("Delete the selection?"), text.join(u'\n'), ZMessageDlg::TypeConfirm);
        // The placeholder stays if the callback never runs, and the comparison with an empty list
        // then fails instead of passing unnoticed.
        QStringList faults{QStringLiteral("not run")};
        bool lastShown = false;
        int height = 0;
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            height = top->height();
            auto *area = top->findChild<QScrollArea *>();
            // Three presses for each line make 180 for sixty lines. Presses beyond the end must
            // leave the bar at its maximum.
            for (int i = 0; i < 3 * lines; ++i)
                KeyDriver::click(top, Qt::Key_Down);
            QLabel *label = qobject_cast<QLabel *>(area->widget());
            // Being at the maximum is not enough: what remains of the label below the offset must
            // fit the view. A label of 1000 pixels scrolled by 800 needs a view of at least 200.
            // Without scrolling the offset is 0 and the whole label must fit.
            lastShown = area->verticalScrollBar()->value() == area->verticalScrollBar()->maximum()
                        && label->height() - area->verticalScrollBar()->value() <= area->viewport()->height();
            // The allowed area is a 240 by 320 screen laid at the box's own corner in global
            // coordinates, so it does not matter where the box was placed.
            faults = ZTextCheck::faults(top, QRect(top->mapToGlobal(QPoint(0, 0)), QSize(240, 320)));
            KeyDriver::click(top, Qt::Key_Escape);
        });
        QCOMPARE(dlg.exec(), 0);
        QCOMPARE(faults, QStringList());
        QVERIFY(height <= 320);
        QVERIFY(lastShown);
        QCOMPARE(dlg.findChild<QScrollArea *>()->verticalScrollBar()->maximum() > 0, scrolls);
        // Staying within the screen alone would also suit a box of fixed height, so six lines must
        // make it taller than a one-letter box wants to be.
        if (lines == 6)
            QVERIFY(height > ZMessageDlg(QStringLiteral("t"), QStringLiteral("x"), 1).sizeHint().height());
    }

    // The soft keys show the texts the program told the platform.
    void softKeysSpeakTheProgramsLanguage()
    {
        // The texts are set before the boxes are built, so the test does not ask whether a box
        // already made would follow a change.
        ZSoftKeyTexts::setText(ZSoftKeyTexts::Yes, QStringLiteral("Да"));
        ZSoftKeyTexts::setText(ZSoftKeyTexts::No, QStringLiteral("Нет"));
        ZSoftKeyTexts::setText(ZSoftKeyTexts::Ok, QStringLiteral("Ок"));
        ZMessageDlg question(QStringLiteral("t"), QStringLiteral("x"), ZMessageDlg::TypeConfirm);
        ZMessageDlg notice(QStringLiteral("t"), QStringLiteral("x"), ZMessageDlg::TypeOK);
        const ZSoftKey *keys = question.findChild<ZSoftKey *>();
        QCOMPARE(keys->text(ZSoftKey::LEFT), QStringLiteral("Да"));
        QCOMPARE(keys->text(ZSoftKey::RIGHT), QStringLiteral("Нет"));
        QCOMPARE(notice.findChild<ZSoftKey *>()->text(ZSoftKey::LEFT), QStringLiteral("Ок"));
        // An empty text is no reset: the earlier one stays in force.
        ZSoftKeyTexts::setText(ZSoftKeyTexts::Yes, QString());
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Yes), QStringLiteral("Да"));
    }

    void timeoutClosesANotice()
    {
        // No key is sent, so exec() can only return through the timeout given as the last
        // argument, and it must report 1, the same as a confirmed notice.
        ZMessageDlg dlg(QStringLiteral("t"), QStringLiteral("gone soon"), ZMessageDlg::TypeOK, 1);
        QCOMPARE(dlg.exec(), 1);
    }
};

QTEST_MAIN(tst_ZMessageDlg)
#include "tst_ZMessageDlg.moc"
