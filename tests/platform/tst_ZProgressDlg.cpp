/*
 * Drives the progress box as a caller does, setting steps and texts, and compares what the box
 * reports with what its widgets show. The getters give a new value at once while the widgets catch
 * up later, so checks on the screen poll or wait. Where the progress box is shown, this happens
 * without exec(), and refreshes need the test to process events. The last case runs a notice box
 * with exec() and closes it by key.
 */
#include "KeyDriver.h"
#include "ZNoticeDlg.h"
#include "ZProgressDlg.h"
#include "ZRunningDialogs.h"
#include "ZSoftKey.h"
#include "ZTextCheck.h"

#include <QApplication>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

class tst_ZProgressDlg : public QObject
{
    Q_OBJECT
private slots:
    void percentFollowsSteps_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("percent");
        QTest::newRow("start") << 100 << 0 << "0%";
        QTest::newRow("third") << 100 << 34 << "34%";
        QTest::newRow("done") << 100 << 100 << "100%";
        // The other rows have a total of 100, where step and percent are the same number. Here 50
        // of 200 gives 25%, which shows that the total is taken into account.
        QTest::newRow("other total") << 200 << 50 << "25%";
    }
    void percentFollowsSteps()
    {
        QFETCH(int, total);
        QFETCH(int, step);
        QFETCH(QString, percent);
        ZProgressDlg dlg("Copying", " ", 0, -1, nullptr, "zpd", true, {});
        // No percent text is set by hand; with this flag on, the box works it out from step and
        // total.
        dlg.setAutoPercentFlag(true);
        dlg.setProgressTotalStep(total);
        dlg.setProgress(step);
        QCOMPARE(dlg.progress(), step);
        QCOMPARE(dlg.percentText(), percent);
        // reset() takes the step and the percent text back to the start, whatever the row had
        // reached.
        dlg.reset();
        QCOMPARE(dlg.progress(), 0);
        QCOMPARE(dlg.percentText(), QString("0%"));
    }

    // Shown without exec(), the box is the topmost running dialog and its soft
    // keys reach the caller's slots while the caller processes events.
    void softKeysWorkWhileShown()
    {
        ZProgressDlg dlg("Copying", " ", 0, -1, nullptr, "zpd", true, {});
        int hides = 0;
        int stops = 0;
        dlg.getSoftKey()->setClickedSlot(ZSoftKey::LEFT, this, [&hides] { ++hides; });
        dlg.getSoftKey()->setClickedSlot(ZSoftKey::RIGHT, this, [&stops] { ++stops; });
        dlg.show();
        QCOMPARE(ZRunningDialogs::top(), &dlg);
        // Escape works the right soft key and F10 the left one. Both slots run once, and neither
        // key closes the box by itself.
        KeyDriver::click(&dlg, Qt::Key_Escape);
        KeyDriver::click(&dlg, Qt::Key_F10);
        QCOMPARE(stops, 1);
        QCOMPARE(hides, 1);
        QVERIFY(dlg.isVisible());
        // Hiding is enough to take the box off the running dialogs; it need not be destroyed.
        dlg.hide();
        QVERIFY(!ZRunningDialogs::top());
    }

    // Thousands of updates a second are drawn at most every RefreshMs; the
    // latest values are always the ones that end up on the screen.
    void screenCatchesUpWithTheLatestValues()
    {
        ZProgressDlg dlg("Copying", " ");
        dlg.setAutoPercentFlag(true);
        dlg.show();
        auto *meter = dlg.findChild<QProgressBar *>();
        QVERIFY(meter);
        // The loop itself processes no events, so 101 updates arrive in one burst. The getters
        // must hold the last one right after it, the widgets only once the refresh has run.
        for (int i = 0; i <= 100; ++i) {
            dlg.setProgress(i);
            dlg.setInstructText(QString("file %1").arg(i));
        }
        QCOMPARE(dlg.progress(), 100);
        QCOMPARE(dlg.instructText(), QString("file 100"));
        QTRY_COMPARE(meter->value(), 100);
        const auto labels = dlg.findChildren<QLabel *>();
        // The labels are compared without further waiting, so they have to be refreshed together
        // with the meter.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == "file 100"; }));
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == "100%"; }));
    }

    // In a large font the from / to text of a copy still shows whole: the box
    // grows past the height its caller fixed, up to the screen's, and a text too
    // long even for that takes a smaller font.
    void largeFontShowsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("cut");
        QTest::newRow("the box grows") << QStringLiteral("from: /ezxlocal/download/mystuff/videos/2026/holiday.mp4\n"
                                                         "to: /mmc/mmca1/videos/from-the-phone/2026/holiday.mp4")
                                       << QString() << false;
        // The folder name has 26 characters with its slash, so six of them add 156 to each path.
        const QString deep = QStringLiteral("/a-rather-long-folder-name").repeated(6);
        // One arg() call fills both places marked %1, so the two paths get the same deep folders.
        const QString from = QStringLiteral("from: /ezxlocal%1/holiday.mp4\nto: /mmc/mmca1%1/holiday.mp4");
        QTest::newRow("the font shrinks") << from.arg(deep) << QString() << false;
        // Under the detail lines of a copy even the smallest font has no room:
        // each path keeps its start and its file name.
        const QString detail = QStringLiteral("File 3 of 60\n1.2 GB of 3.1 GB\n12.5 MB/s, 2 min 31 s left");
        // Three times the depth of the row before: 18 nested folders, or 468 characters, in each
        // path.
        QTest::newRow("each line is cut") << from.arg(deep.repeated(3)) << detail << true;
    }
    void largeFontShowsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(bool, cut);
        ZProgressDlg dlg(QStringLiteral("Copying..."), QStringLiteral(" "), 0, -1, nullptr, "zpd");
        // The height the caller fixes. The box may grow past these 280 pixels, but the check below
        // holds it to the 320 of the screen.
        dlg.setFixedHeight(280);
        dlg.setAutoPercentFlag(true);
        QFont font = dlg.font();
        font.setPointSize(16);
        dlg.setInstructFont(font);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.setDetailText(detail);
        dlg.setInstructText(text);
        QTRY_COMPARE(dlg.instructText().isEmpty(), false);
        // Two refresh intervals outlast an update that was held back, so the size, font and texts
        // checked below are the final ones.
        QTest::qWait(2 * ZPopup::RefreshMs);
        QApplication::processEvents();
        QVERIFY(dlg.height() <= 320);
        const QStringList faults = ZTextCheck::faults(&dlg, QRect(dlg.mapToGlobal(QPoint(0, 0)), QSize(240, 320)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QString shown;
        // The label is recognised by "from: ", which is still there when the line has been cut,
        // since a cut keeps the start.
        for (const QLabel *label : dlg.findChildren<QLabel *>()) {
            if (label->text().contains(QStringLiteral("from: ")))
                shown = label->text();
        }
        // U+2026 is the ellipsis that stands for the part left out. The rows where the box grows
        // or the font shrinks must not contain it.
        QCOMPARE(shown.contains(QChar(0x2026)), cut);
        if (cut) {
            QVERIFY(shown.contains(QStringLiteral("from: /ezxlocal/a-rather")));
            // This string spans the line break: the end of the first path, then the start of the
            // second. It matches only if the lines are cut separately, each in its middle.
            QVERIFY(shown.contains(QStringLiteral("name/holiday.mp4\nto: /mmc/mmca1/a-rather")));
            QVERIFY(shown.endsWith(QStringLiteral("/holiday.mp4")));
        }
        // Shortening touches the label alone; instructText() still gives back the full text that
        // was set.
        QCOMPARE(dlg.instructText(), text);
    }

    void noticeClosesOnLeftKey()
    {
        ZNoticeDlg notice(1, "Copying", "", nullptr, "znd", true, {}, false);
        notice.setMessageText("from: a\nto: b");
        QCOMPARE(notice.messageText(), QString("from: a\nto: b"));
        // The key is arranged beforehand because exec() blocks until the box is closed.
        KeyDriver::answerNextDialog(Qt::Key_Return);
        QCOMPARE(notice.exec(), int(QDialog::Accepted));
        QVERIFY(!ZRunningDialogs::top());
    }
};

QTEST_MAIN(tst_ZProgressDlg)
#include "tst_ZProgressDlg.moc"
