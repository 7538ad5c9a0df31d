/*
 * Renders the scroll bar to an image and compares two of its pixels with palette colours, one in
 * the handle and one in the groove. Where the handle should be is asked of the style, with the
 * bar's own values. A second case checks that ZListBox has this bar as its vertical one.
 */
#include "ZListBox.h"
#include "ZScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// The lists' flat scroll bar: the handle where the style puts it, the groove
// around it, every pixel drawn.
class tst_ZScrollBar : public QObject
{
    Q_OBJECT

    static QRect handleOf(ZScrollBar &bar)
    {
        // The style works out the handle's place and length from range, page step and position, so
        // these must be copied from the bar; an option left at its defaults would describe another
        // handle.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        option.upsideDown = bar.invertedAppearance();
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    }

private slots:
    void theHandleSitsWhereTheValueIs_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("first row") << 0;
        QTest::newRow("middle") << 500;
        QTest::newRow("last row") << 1000;
    }
    void theHandleSitsWhereTheValueIs()
    {
        QFETCH(int, value);
        ZScrollBar bar;
        // With this attribute Qt does not clear the background before a paint, so the bar has to
        // draw the groove too; the second pixel check covers that.
        QVERIFY(bar.testAttribute(Qt::WA_OpaquePaintEvent));
        bar.resize(12, 280);
        bar.setRange(0, 1000);
        // A page of 10 against a range of 1000 makes a short handle and leaves plenty of groove to
        // sample.
        bar.setPageStep(10);
        bar.setValue(value);
        const QImage image = bar.grab().toImage();
        const QRect handle = handleOf(bar);
        QVERIFY(!handle.isEmpty());
        QCOMPARE(image.pixel(handle.center()), bar.palette().color(QPalette::Mid).rgb());
        // The groove is sampled away from the handle: at y 270 of 280 for value 0, and at y 10 for
        // 500 and 1000.
        const QPoint outside = value < 500 ? QPoint(handle.center().x(), 270) : QPoint(handle.center().x(), 10);
        QVERIFY(!handle.contains(outside));
        QCOMPARE(image.pixel(outside), bar.palette().color(QPalette::Window).rgb());
    }

    void listsUseIt()
    {
        ZListBox list(QStringLiteral("%I%M"));
        QVERIFY(qobject_cast<ZScrollBar *>(list.verticalScrollBar()));
    }
};

QTEST_MAIN(tst_ZScrollBar)
#include "tst_ZScrollBar.moc"
