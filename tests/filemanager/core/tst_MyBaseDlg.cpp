/*
 * Checks how a modal dialog's run begins and ends: which code exec() returns, whether the dialog
 * is visible and running meanwhile, and that a later run does not inherit the earlier result. As
 * exec() blocks, each test queues its steps with KeyDriver first and checks what they recorded
 * after the return.
 */
#include "KeyDriver.h"
#include "MyBaseDlg.h"
#include "ZApplication.h"
#include "ZSoftKey.h"

#include <QTest>
#include <QTimer>

namespace {
// A dialog the way the file manager builds them: soft keys wired to accept and reject.
class OkDialog : public MyBaseDlg
{
public:
    OkDialog()
    {
        ZSoftKey *keys = getSoftKey(true);
        keys->setText(ZSoftKey::LEFT, QStringLiteral("Ok"));
        keys->setText(ZSoftKey::RIGHT, QStringLiteral("Cancel"));
        keys->setClickedSlot(ZSoftKey::LEFT, this, &OkDialog::accept);
        keys->setClickedSlot(ZSoftKey::RIGHT, this, &OkDialog::reject);
    }
    using MyBaseDlg::done;
};
}

class tst_MyBaseDlg : public QObject
{
    Q_OBJECT
private slots:
    void resultCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("left soft key accepts") << int(Qt::Key_F10) << 1;
        QTest::newRow("right soft key rejects") << int(Qt::Key_Escape) << 0;
    }
    void resultCodes()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        OkDialog dlg;
        QVERIFY(!dlg.isVisible());
        bool shown = false;
        // The state is recorded inside the run and checked after it, because the dialog is hidden
        // again once exec() returns.
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            shown = top == &dlg && dlg.isVisible() && dlg.isRunning();
            KeyDriver::click(top, key);
        });
        QCOMPARE(dlg.exec(), result);
        QVERIFY(shown);
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.isRunning());
        QVERIFY(!KeyDriver::topDialog());
    }

    void doneGivesItsCode()
    {
        OkDialog dlg;
        KeyDriver::whenDialogRuns([&](QWidget *) { dlg.done(5); });
        QCOMPARE(dlg.exec(), 5);
    }

    void doneOutsideARunEndsNoOtherLoop()
    {
        OkDialog outer;
        OkDialog idle;
        idle.show();
        bool outerStillRunning = false;
        KeyDriver::whenDialogRuns([&](QWidget *) {
            // Closes a dialog that was shown but not run. It must not end the loop of outer, which
            // is therefore looked at 50 ms later, when a wrongly ended loop would have returned.
            idle.done(7);
            QTimer::singleShot(50, &outer, [&] {
                outerStillRunning = outer.isRunning();
                outer.done(2);
            });
        });
        QCOMPARE(outer.exec(), 2);
        QVERIFY(outerStillRunning);
        QVERIFY(!idle.isVisible());
        QCOMPARE(idle.result(), 7);
    }

    void secondExecStartsAfresh()
    {
        OkDialog dlg;
        KeyDriver::answerNextDialog(Qt::Key_F10);
        QCOMPARE(dlg.exec(), 1);
        bool shownAgain = false;
        KeyDriver::whenDialogRuns([&](QWidget *) {
            shownAgain = dlg.isVisible();
            // The first run left 1 behind; it has to be back to 0 before any key is pressed.
            QCOMPARE(dlg.result(), 0);
            KeyDriver::click(&dlg, Qt::Key_Escape);
        });
        QCOMPARE(dlg.exec(), 0);
        QVERIFY(shownAgain);
    }
};

QTEST_MAIN(tst_MyBaseDlg)
#include "tst_MyBaseDlg.moc"
