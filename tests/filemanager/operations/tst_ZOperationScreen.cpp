#include "../panel/PanelFixture.h"
#include "KeyDriver.h"
#include "SuitePaths.h"
#include "ZNoticeDlg.h"
#include "ZOperationControl.h"
#include "ZOperationScreen.h"
#include "ZProgressDlg.h"
#include "ZRunningDialogs.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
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
        QVERIFY(!box->isVisible()); // Hide puts the box away; the next key brings it back
        KeyDriver::click(box, Qt::Key_Escape);
        QVERIFY(box->isVisible());
        KeyDriver::click(box, Qt::Key_Escape);
        QCOMPARE(control.asked, (QStringList{"hide", "stop"}));
        QPointer<QWidget> shown(box);
        screen.runEnded();
        QVERIFY(!shown);
        QVERIFY(!ZRunningDialogs::top());
    }

    // Once the copy has counted: which file of how many, the bytes done of
    // all, and from the first second on the speed and the time left, each
    // smoothed; the clock is the test's.
    void detailsOfACopy_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("lines"); // before the count, counted, at 0.6 s, at 1.1 s, at 1.6 s
        QTest::newRow("ru") << QString()
                            << QStringList{QString(),
                                           QString::fromUtf8("Файл 1 из 60\n0 Б из 3,0 ГБ"),
                                           QString::fromUtf8("Файл 1 из 60\n60,0 МБ из 3,0 ГБ"),
                                           QString::fromUtf8("Файл 2 из 60\n160,0 МБ из 3,0 ГБ\n"
                                                             "200,0 МБ/с, осталось 0:15"),
                                           QString::fromUtf8("Файл 2 из 60\n560,0 МБ из 3,0 ГБ\n"
                                                             "380,0 МБ/с, осталось 0:07")};
        QTest::newRow("en") << "English.lng"
                            << QStringList{QString(), "File 1 of 60\n0 B of 3.0 GB", "File 1 of 60\n60.0 MB of 3.0 GB",
                                           "File 2 of 60\n160.0 MB of 3.0 GB\n200.0 MB/s, 0:15 left",
                                           "File 2 of 60\n560.0 MB of 3.0 GB\n380.0 MB/s, 0:07 left"};
    }
    void detailsOfACopy()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, lines);
        if (!lang.isEmpty())
            zUtils->LoadLang(SuitePaths::source(QStringLiteral("/filemanager/lang/")) + lang);
        qint64 now = 0;
        ZOperationScreen::setClock([&now] { return now; });
        zUtils->ProgressBar = 1;
        ZOperationScreen screen(nullptr);
        Control control;
        screen.runStarted(control, "Copying...");
        auto *box = qobject_cast<ZProgressDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        QCOMPARE(screen.detailText(), lines.at(0));
        const qint64 mb = 1 << 20;
        screen.runCounted(60, 3072 * mb);
        screen.sourceStarted();
        screen.fileStarted();
        screen.fileBytes(0, 100 * mb);
        QCOMPARE(screen.detailText(), lines.at(1));
        QCOMPARE(box->detailText(), lines.at(1));
        now = 600; // a sample, but within the first second: no speed yet
        screen.fileBytes(60 * mb, 100 * mb);
        QCOMPARE(screen.detailText(), lines.at(2));
        screen.fileBytes(100 * mb, 100 * mb);
        screen.fileStarted();
        now = 1100; // 100 MB in 0.5 s: the first speed is that sample's
        screen.fileBytes(60 * mb, 100 * mb);
        QCOMPARE(screen.detailText(), lines.at(3));
        now = 1300; // too soon for another sample: speed and time left stay
        screen.fileBytes(260 * mb, 100 * mb);
        QVERIFY2(screen.detailText().endsWith(lines.at(3).section('\n', 2)), qPrintable(screen.detailText()));
        now = 1600; // 400 MB in 0.5 s (800 MB/s) moves the speed by 30 % of the step
        screen.fileBytes(460 * mb, 100 * mb);
        QCOMPARE(screen.detailText(), lines.at(4));
        QCOMPARE(box->detailText(), lines.at(4));
        screen.runEnded();
        ZOperationScreen::setClock({});
    }

    // The box's lines are made anew a few times a second, not for each of
    // many small files; the last file is always told.
    void detailsKeepPaceWithTheReader()
    {
        qint64 now = 0;
        ZOperationScreen::setClock([&now] { return now; });
        zUtils->ProgressBar = 1;
        ZOperationScreen screen(nullptr);
        Control control;
        screen.runStarted(control, "Copying...");
        auto *box = qobject_cast<ZProgressDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        screen.runCounted(5, 5000);
        const QString first = box->detailText();
        for (int file = 1; file <= 3; ++file) {
            screen.fileStarted();
            screen.fileBytes(1000, 1000);
            now += 10;
        }
        QCOMPARE(box->detailText(), first);
        now += 100;
        screen.fileStarted();
        QCOMPARE(box->detailText(), screen.detailText());
        screen.fileBytes(1000, 1000);
        screen.fileStarted();
        QVERIFY2(box->detailText().startsWith(QString::fromUtf8("Файл 5 из 5\n")), qPrintable(box->detailText()));
        screen.runEnded();
        ZOperationScreen::setClock({});
    }

    // Every line of the box fits its 240 pixels, the details included.
    void detailsFitTheBox_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("ru") << QString();
        QTest::newRow("en") << "English.lng";
    }
    void detailsFitTheBox()
    {
        QFETCH(QString, lang);
        if (!lang.isEmpty())
            zUtils->LoadLang(SuitePaths::source(QStringLiteral("/filemanager/lang/")) + lang);
        qint64 now = 0;
        ZOperationScreen::setClock([&now] { return now; });
        zUtils->ProgressBar = 1;
        ZOperationScreen screen(nullptr);
        Control control;
        screen.runStarted(control, zUtils->msg(IDS_MOVEING));
        auto *box = qobject_cast<ZProgressDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        const qint64 huge = qint64(999) << 40;
        screen.runCounted(1234567, huge);
        screen.fileStarted();
        screen.fileBytes(0, huge);
        now = 1500;
        screen.fileBytes(qint64(5) * 1000 * 1000 * 1000, huge); // the longest time left that is told
        QCOMPARE(screen.detailText().count('\n'), 2);
        QTRY_COMPARE(box->detailText(), screen.detailText());
        QCoreApplication::processEvents();
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            for (const QString &line : label->text().split('\n'))
                QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
            QVERIFY2(label->mapTo(box, QPoint(label->width(), 0)).x() <= 240, qPrintable(label->text()));
        }
        screen.runEnded();
        ZOperationScreen::setClock({});
    }

    // Hide puts the box away while the run goes on; the title bar tells of
    // the run meanwhile, a key brings the box back, and the end gives the
    // title back.
    void hiddenRunInTheTitle()
    {
        zUtils->ProgressBar = 1;
        ZOperationScreen screen(nullptr);
        QSignalSpy titles(&screen, &ZOperationScreen::runTitleChanged);
        Control control;
        screen.runStarted(control, QString::fromUtf8("Копирование..."));
        auto *box = qobject_cast<ZProgressDlg *>(ZRunningDialogs::top());
        QVERIFY(box);
        screen.runCounted(2, 1000);
        screen.fileStarted();
        screen.fileBytes(420, 1000);
        QVERIFY(titles.isEmpty()); // the box is up: the title stays
        KeyDriver::click(box, Qt::Key_F10);
        QVERIFY(!box->isVisible());
        QCOMPARE(titles.takeFirst().at(0).toString(), QString::fromUtf8("Копирование... 42%"));
        screen.fileBytes(1000, 1000);
        screen.fileStarted();
        QCOMPARE(titles.takeFirst().at(0).toString(), QString::fromUtf8("Копирование... 100%"));
        screen.fileBytes(0, 0);
        QVERIFY(titles.isEmpty()); // the same share: told once
        KeyDriver::click(box, Qt::Key_5); // any key: the box is back, the key goes no further
        QVERIFY(box->isVisible());
        QCOMPARE(titles.takeFirst().at(0).toString(), QString());
        QCOMPARE(control.asked, QStringList{"hide"});
        KeyDriver::click(box, Qt::Key_F10);
        QCOMPARE(titles.takeFirst().at(0).toString(), QString::fromUtf8("Копирование... 100%"));
        screen.runEnded();
        QCOMPARE(titles.takeFirst().at(0).toString(), QString());
        QVERIFY(titles.isEmpty());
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
