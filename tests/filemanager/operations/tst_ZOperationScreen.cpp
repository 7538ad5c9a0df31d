#include "../panel/PanelFixture.h"
#include "KeyDriver.h"
#include "ZNoticeDlg.h"
#include "ZOperationControl.h"
#include "ZOperationScreen.h"
#include "ZProgressDlg.h"
#include "ZRunningDialogs.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>

namespace {

struct Control : ZOperationControl
{
    QStringList asked;
    void stop() override { asked << "stop"; }
    void hide() override { asked << "hide"; }
};

}

// The screen of a run as the user meets it: the box the settings ask for, the
// run's text and percentage in it, its soft keys reaching the run.
class tst_ZOperationScreen : public QObject
{
    Q_OBJECT
    PanelFixture fx;

private slots:
    void init() { fx.reset(); }

    void progressBoxShowsTheRun()
    {
        zUtils->ProgressBar = 1;
        ZOperationScreen screen(nullptr);
        Control control;
        screen.runStarted(control, "Copying...");
        auto *box = qobject_cast<ZProgressDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString("zpd"));
        QCOMPARE(box->title(), QString("Copying..."));
        screen.sourceStarted();
        screen.runText("from\nto");
        screen.fileStarted();
        screen.filePercent(42);
        QCOMPARE(box->instructText(), QString("from\nto"));
        QCOMPARE(box->progressTotalStep(), 100);
        QCOMPARE(box->progress(), 42);
        KeyDriver::click(box, Qt::Key_F10);
        KeyDriver::click(box, Qt::Key_Escape);
        QCOMPARE(control.asked, (QStringList{"hide", "stop"}));
        QPointer<QWidget> shown(box);
        screen.runEnded();
        QVERIFY(!shown);
        QVERIFY(!ZRunningDialogs::top());
    }

    void boxOnlyOnceARunGoesOn()
    {
        zUtils->ProgressBar = 1;
        ZOperationScreen::setBoxDelay(100);
        ZOperationScreen screen(nullptr);
        Control control;
        QElapsedTimer since;
        since.start();
        screen.runStarted(control, "Copying...");
        screen.runText("a rename");
        QCoreApplication::processEvents();
        const bool shortRun = since.elapsed() < 100;
        if (shortRun)
            QVERIFY(!ZRunningDialogs::top());
        screen.runEnded();
        QTest::qWait(200);
        QVERIFY(!ZRunningDialogs::top()); // the run is over: no box after it

        screen.runStarted(control, "Moving...");
        screen.sourceStarted();
        screen.fileStarted();
        screen.runText("from\nto");
        screen.filePercent(42);
        QTRY_VERIFY(ZRunningDialogs::top());
        QVERIFY(since.elapsed() >= 100);
        auto *box = qobject_cast<ZProgressDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        QCOMPARE(box->title(), QString("Moving..."));
        QCOMPARE(box->instructText(), QString("from\nto"));
        QCOMPARE(box->progress(), 42);
        screen.filePercent(43);
        QCOMPARE(box->progress(), 43);
        KeyDriver::click(box, Qt::Key_Escape);
        QCOMPARE(control.asked, QStringList{"stop"});
        screen.runEnded();
        QVERIFY(!ZRunningDialogs::top());
    }

    void noticeShowsTheTextWithoutAMeter()
    {
        zUtils->ProgressBar = 0;
        ZOperationScreen screen(nullptr);
        Control control;
        screen.runStarted(control, "Moving...");
        auto *box = qobject_cast<ZNoticeDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString("znd"));
        QVERIFY(!box->findChild<QProgressBar *>());
        screen.fileStarted();
        screen.filePercent(50);
        screen.runText("from: a\nto: b");
        QCOMPARE(box->messageText(), QString("from: a\nto: b"));
        QPointer<QWidget> shown(box);
        screen.runEnded();
        QVERIFY(!shown);
    }
};

QTEST_MAIN(tst_ZOperationScreen)
#include "tst_ZOperationScreen.moc"
