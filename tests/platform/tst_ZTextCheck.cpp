/*
 * Shows small windows and hands each to ZTextCheck::faults() with a rectangle that stands for the
 * screen. The answer is a list of strings: empty when all text can be read, otherwise entries
 * whose prefix names the kind of fault, which the tests compare. Each window is exposed before it
 * is checked. Where the screen's edge is not the subject, the rectangle is far larger than the
 * window, so that only the intended fault can turn up.
 */
#include "KeyDriver.h"
#include "ZCheckBox.h"
#include "ZMessageDlg.h"
#include "ZTextCheck.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

// The check behind the screenshot tool's check: step, on small windows built to
// show each fault it must find.
class tst_ZTextCheck : public QObject
{
    Q_OBJECT
private slots:
    void findsNothingInAFittingWindow()
    {
        QWidget w;
        w.resize(240, 100);
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(new QLabel(QStringLiteral("Short"), &w));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(ZTextCheck::faults(&w, QRect(0, 0, 2000, 2000)), QStringList());
    }

    void findsACutCheckBox()
    {
        QWidget w;
        w.resize(240, 100);
        auto *box = new ZCheckBox(QStringLiteral("Remember the folders when the program ends"), &w);
        // The box lies wholly inside the 240 pixel window, so its own width of 120 is what cuts
        // the text.
        box->setGeometry(0, 0, 120, 30);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList faults = ZTextCheck::faults(&w, QRect(0, 0, 2000, 2000));
        QVERIFY2(!faults.isEmpty() && faults.first().startsWith(QLatin1String("cut: ")), qPrintable(faults.join('\n')));
    }

    void findsALabelOutsideItsWindow()
    {
        QWidget w;
        w.resize(240, 100);
        auto *label = new QLabel(QStringLiteral("Far right"), &w);
        // The label spans x 200 to 400 in a window 240 wide, so only its first 40 pixels show.
        label->setGeometry(200, 0, 200, 30);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList faults = ZTextCheck::faults(&w, QRect(0, 0, 2000, 2000));
        QVERIFY2(faults.size() == 1 && faults.first().startsWith(QLatin1String("outside the window: ")),
                 qPrintable(faults.join('\n')));
    }

    void findsAWindowOffTheScreen()
    {
        QWidget w;
        w.resize(240, 100);
        new QLabel(QStringLiteral("Text"), &w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint at = w.mapToGlobal(QPoint(0, 0));
        // The screen starts 10 pixels right of the window's left edge, where the label sits. The
        // position is read after exposure, since the window system may have moved the window.
        const QStringList faults = ZTextCheck::faults(&w, QRect(at.x() + 10, at.y(), 240, 320));
        QVERIFY2(faults.size() == 1 && faults.first().startsWith(QLatin1String("outside the screen: ")),
                 qPrintable(faults.join('\n')));
    }

    void findsAnElidedLabel()
    {
        QWidget w;
        w.resize(240, 100);
        auto *label = new QLabel(QStringLiteral("Show progress"), &w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(ZTextCheck::faults(&w, QRect(0, 0, 2000, 2000)), QStringList());
        // A label that draws a cut text of its own.
        struct Eliding : QLabel
        {
            using QLabel::QLabel;
            void paintEvent(QPaintEvent *) override
            {
                QPainter p(this);
                // Elided to 60 pixels although the label is 200 wide: text() stays whole and the
                // geometry fits, so only what is painted gives the fault away.
                p.drawText(rect(), Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, 60));
            }
        };
        delete label;
        auto *eliding = new Eliding(QStringLiteral("Show progress while copying"), &w);
        eliding->setGeometry(0, 0, 200, 30);
        // A child added to a window already on show stays hidden until it is shown itself.
        eliding->show();
        const QStringList faults = ZTextCheck::faults(&w, QRect(0, 0, 2000, 2000));
        QVERIFY2(faults.size() == 1 && faults.first().startsWith(QLatin1String("elided: ")),
                 qPrintable(faults.join('\n')));
    }

    // A text a scroll area cuts counts as cut unless a scroll bar shows that
    // there is more to scroll to.
    void findsTextCutByAScrollAreaWithoutAScrollBar()
    {
        QWidget w;
        w.resize(240, 100);
        auto *area = new QScrollArea(&w);
        // Only 12 pixels high, while the label's text is centred in 40, around y 20, and so falls
        // below the visible strip.
        area->setGeometry(0, 0, 240, 12);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *label = new QLabel(QStringLiteral("Cannot create the folder"));
        label->setFixedSize(220, 40);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        area->setWidget(label);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList faults = ZTextCheck::faults(&w, QRect(-5000, -5000, 10000, 10000));
        QVERIFY2(faults.size() == 1 && faults.first().startsWith(QLatin1String("outside the window: ")),
                 qPrintable(faults.join('\n')));
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Lets the event loop lay out the area with its new scroll bar before the second check.
        QTest::qWait(10);
        QCOMPARE(ZTextCheck::faults(&w, QRect(-5000, -5000, 10000, 10000)), QStringList());
    }

    void checksARunningDialog()
    {
        // A box with a parent window, as the programs show theirs.
        QWidget main;
        main.resize(240, 320);
        main.show();
        // Replaced only if the callback runs; a dialog never checked thus fails the comparison
        // instead of passing with an empty list.
        QStringList faults{QStringLiteral("not run")};
        ZMessageDlg dlg(QStringLiteral("Orvane"), QStringLiteral("Delete?"), ZMessageDlg::TypeConfirm, 0, &main);
        // Set up before exec(), which blocks until the dialog closes; the Escape click after the
        // check ends it.
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            faults = ZTextCheck::faults(top, QRect(-5000, -5000, 10000, 10000));
            KeyDriver::click(top, Qt::Key_Escape);
        });
        dlg.exec();
        QCOMPARE(faults, QStringList());
    }
};

QTEST_MAIN(tst_ZTextCheck)
#include "tst_ZTextCheck.moc"
