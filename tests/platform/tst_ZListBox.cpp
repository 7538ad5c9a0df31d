/*
 * Exercises the list widget from a single item up to a filled, scrolling and painted list. Rows
 * come in two ways: ready items inserted one by one, or a CountingSource that builds them on
 * request and counts each one. Tests that read pixels wait for the window to be exposed and then
 * grab the viewport, while several marquee tests find the list's own timer and shorten its
 * interval. A test with a _data method runs once for each row of that table.
 */
#include "KeyDriver.h"
#include "Watchdog.h"
#include "ZListBox.h"
#include "ZListBoxDelegate.h"
#include "ZListBoxItem.h"
#include "ZListBoxSource.h"

#include <QApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

// Rows named "row N" with a check box, counting the items it makes.
class CountingSource : public ZListBoxSource
{
public:
    // The counter belongs to the test, because the source itself is handed over to the list by
    // unique_ptr. It has to be alive whenever makeItem runs.
    explicit CountingSource(ZListBox *list, int rows, int *made)
        : m_list(list)
        , m_rows(rows)
        , m_made(made)
    {
    }
    int count() const override { return m_rows; }
    // The text carries the row number, so a test can tell that the item was built for the row it
    // asked about.
    ZListBoxItem *makeItem(int row) override
    {
        ++*m_made;
        auto *item = new ZListBoxItem(m_list, QStringLiteral("%C%I%M"));
        item->appendSubItem(item->textCell(), QStringLiteral("row %1").arg(row));
        item->appendSubItem(item->textCell(), QStringLiteral("second"));
        return item;
    }
    // Agrees with the two lines that makeItem appends. The list can take its row height from this
    // while no item exists, so the two must change together.
    int lineCount() const override { return 2; }
    // Row 0 has no box although its item's layout contains %C. That gives the tests a row of a
    // source that must refuse a check mark.
    bool hasCheckBox(int row) const override { return row > 0; }

private:
    ZListBox *m_list;
    int m_rows;
    int *m_made;
};

class tst_ZListBox : public QObject
{
    Q_OBJECT

    static ZListBoxItem *row(ZListBox &list, const QString &text, const QString &layout = QStringLiteral("%I%M"))
    {
        // With the default layout the text cell is 1, which is why most tests read
        // getSubItemText(row, 1, 0). With %C%I%M it is 2.
        auto *item = new ZListBoxItem(&list, layout);
        item->appendSubItem(item->textCell(), text);
        return item;
    }

private slots:
    void layoutsNameTheirCells_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<int>("text");
        // Cells are numbered by their place in the layout, and -1 stands for a cell the layout
        // lacks. In %C%I%M the check box is 0, the picture 1 and the text 2.
        QTest::newRow("%I%M") << "%I%M" << -1 << 0 << 1;
        QTest::newRow("%C%I%M") << "%C%I%M" << 0 << 1 << 2;
    }
    void layoutsNameTheirCells()
    {
        QFETCH(QString, layout);
        QFETCH(int, check);
        QFETCH(int, pixmap);
        QFETCH(int, text);
        // The item has no list here, so what follows must work on an item that was never inserted.
        ZListBoxItem item(nullptr, layout);
        QCOMPARE(item.checkCell(), check);
        QCOMPARE(item.pixmapCell(), pixmap);
        QCOMPARE(item.textCell(), text);
        QCOMPARE(item.hasCheckBox(), check >= 0);
        item.appendSubItem(text, QStringLiteral("name"));
        // This form makes a two-part line: left text, right text, the left part's share of the
        // width in percent, and the priority. Reading the line back with getSubItemText gives the
        // left part; the right one comes from subLine.
        item.appendSubItem(text, QStringLiteral("05.03.09 14:07"), QStringLiteral("1.50 Kb"), 70, 1);
        item.appendSubItem(pixmap, QStringLiteral("ignored"));
        QCOMPARE(item.subItemCount(text), 2);
        QCOMPARE(item.getSubItemText(text, 0), QStringLiteral("name"));
        QCOMPARE(item.getSubItemText(text, 1), QStringLiteral("05.03.09 14:07"));
        const ZListBoxItem::SubLine second = item.subLine(text, 1);
        QVERIFY(second.twoPart);
        QCOMPARE(second.right, QStringLiteral("1.50 Kb"));
        QCOMPARE(second.widthPercent, 70);
        // Text appended to the picture cell leaves nothing to read back.
        QCOMPARE(item.getSubItemText(pixmap, 0), QString());
    }

    // A line may carry a picture before its text (the bookmarks' memory icons);
    // the text reads back as before.
    void lineWithAPicture()
    {
        ZListBoxItem item(nullptr, QStringLiteral("%I%M"));
        QPixmap card(16, 16);
        card.fill(Qt::blue);
        item.appendSubItem(item.textCell(), QStringLiteral("Music"), true, &card);
        item.appendSubItem(item.textCell(), QStringLiteral("/mmc/mmca1/Music"));
        QCOMPARE(item.subItemCount(item.textCell()), 2);
        QCOMPARE(item.getSubItemText(item.textCell(), 0), QStringLiteral("Music"));
        QCOMPARE(item.getSubItemText(item.textCell(), 1), QStringLiteral("/mmc/mmca1/Music"));
        // Equal cache keys mean that the line holds the same picture data, not a scaled or
        // repainted one.
        QCOMPARE(item.subLine(item.textCell(), 0).pixmap.cacheKey(), card.cacheKey());
        QVERIFY(item.subLine(item.textCell(), 1).pixmap.isNull());
    }

    // A disabled list (the inactive panel) is drawn lighter than an enabled
    // one, yet readable: its text stands at least 4.5 : 1 against the base.
    void inactiveListIsReadable()
    {
        ZListBox list;
        list.resize(200, 100);
        auto *item = new ZListBoxItem(&list, QStringLiteral("%I%M"));
        item->appendSubItem(item->textCell(), QStringLiteral("MMMMMMMMMM"));
        list.insertItem(item);
        auto *second = new ZListBoxItem(&list, QStringLiteral("%I%M"));
        second->appendSubItem(second->textCell(), QStringLiteral("MMMMMMMMMM"));
        list.insertItem(second);
        // Puts the cursor on the first row, so that its fill stays out of the second row, which
        // darkest() samples.
        list.setCurrentItem(0);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The darkest pixel of the second row (not the cursor's) against the base.
        auto darkest = [&list] {
            // Each call grabs anew, so the same lambda measures the list first enabled and then
            // disabled.
            const QImage image = list.viewport()->grab().toImage();
            const int top = list.rowHeight();
            // Starting from white, the first darker pixel takes over. The measure relies on dark
            // text over a light base.
            QColor dark = Qt::white;
            for (int y = top; y < top + list.rowHeight(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.lightness() < dark.lightness())
                        dark = c;
                }
            return dark;
        };
        const QColor active = darkest();
        list.setEnabled(false);
        const QColor inactive = darkest();
        const QColor base = list.palette().color(QPalette::Disabled, QPalette::Base);
        QVERIFY2(ZListBoxDelegate::contrast(inactive, base) >= 4.5, qPrintable(inactive.name()));
        // Contrast alone would also pass if both states looked the same, so the inactive text must
        // be lighter as well.
        QVERIFY(inactive.lightness() > active.lightness());
        // The cursor's row: its fill (the margin's colour) against the text
        // pixel that stands out most from it.
        const QImage image = list.viewport()->grab().toImage();
        const QColor fill = image.pixelColor(0, list.rowHeight() / 2);
        // A colour has a contrast of 1 with itself, the lowest ratio there is, so this is a
        // neutral start for the maximum.
        double best = 1;
        for (int y = 0; y < list.rowHeight(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = qMax(best, ZListBoxDelegate::contrast(image.pixelColor(x, y), fill));
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(fill.name()).arg(best)));
    }

    void insertRemoveAndCurrent()
    {
        ZListBox list;
        QCOMPARE(list.currentItem(), -1);
        // An index of -1 and a left-out index both append, while 0 puts the row in front: the list
        // grows from b to b, c and then to a, b, c.
        list.insertItem(row(list, "b"), -1);
        list.insertItem(row(list, "c"));
        list.insertItem(row(list, "a"), 0);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.getSubItemText(0, 1, 0), QStringLiteral("a"));
        QCOMPARE(list.getSubItemText(2, 1, 0), QStringLiteral("c"));
        // Filling an empty list gives it a current row. Which one is left open here.
        QVERIFY(list.currentItem() >= 0);
        QSignalSpy highlighted(&list, &ZListBox::highlighted);
        list.setCurrentItem(2, true);
        QCOMPARE(list.currentItem(), 2);
        QCOMPARE(highlighted.count(), 1);
        // Called with true, setCurrentItem signals even when the row is current already, so the
        // count rises to 2 although nothing moves.
        list.setCurrentItem(2, true);
        QCOMPARE(highlighted.count(), 2);
        list.removeItem(0);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.getSubItemText(0, 1, 0), QStringLiteral("b"));
        // An index past the end gives a null item, so callers can test the pointer.
        QVERIFY(!list.item(5));
        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.currentItem(), -1);
    }

    void keysMoveAndSelect()
    {
        ZListBox list(QStringLiteral("%C%I%M"));
        for (const char *name : {"one", "two", "three"})
            list.insertItem(row(list, name, QStringLiteral("%C%I%M")));
        list.show();
        list.setFocus();
        // The cursor is placed before the spies exist, so this move is not counted below.
        list.setCurrentItem(0);
        QSignalSpy highlighted(&list, &ZListBox::highlighted);
        QSignalSpy selected(&list, &ZListBox::selected);
        QSignalSpy returned(&list, &ZListBox::returnPressed);
        KeyDriver::click(&list, Qt::Key_Down);
        QCOMPARE(list.currentItem(), 1);
        QCOMPARE(highlighted.count(), 1);
        QCOMPARE(highlighted.at(0).at(0).toInt(), 1);
        // One Return does three things on a row with a box: it sends selected with the row number,
        // sends returnPressed with the item, and flips the check mark. The second Return below
        // flips the mark back.
        KeyDriver::click(&list, Qt::Key_Return);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 1);
        QCOMPARE(returned.count(), 1);
        QCOMPARE(returned.at(0).at(0).value<ZListBoxItem *>(), list.item(1));
        QVERIFY(list.itemChecked(1));
        KeyDriver::click(&list, Qt::Key_Return);
        QVERIFY(!list.itemChecked(1));
        KeyDriver::click(&list, Qt::Key_Up);
        // The first Up goes from row 1 to 0. This one finds the cursor at the top, where it must
        // stay and not wrap round to the last row.
        KeyDriver::click(&list, Qt::Key_Up);
        QCOMPARE(list.currentItem(), 0);
    }

    void endsInOneKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("row");
        // The expected rows follow from a start at row 25 of 50: the ends are 0 and 49, and a
        // short press moves one step, to 24 or 26.
        QTest::newRow("Home") << int(Qt::Key_Home) << false << 0;
        QTest::newRow("End") << int(Qt::Key_End) << false << 49;
        QTest::newRow("Up held") << int(Qt::Key_Up) << true << 0;
        QTest::newRow("Down held") << int(Qt::Key_Down) << true << 49;
        QTest::newRow("Up short") << int(Qt::Key_Up) << false << 24;
        QTest::newRow("Down short") << int(Qt::Key_Down) << false << 26;
    }
    void endsInOneKey()
    {
        QFETCH(int, key);
        QFETCH(bool, held);
        QFETCH(int, row);
        ZListBox list;
        int made = 0;
        list.setSource(std::make_unique<CountingSource>(&list, 50, &made));
        // A short hold time keeps the held cases quick, and lets the wait of 100 ms below count as
        // well past it.
        list.setHoldTime(50);
        list.resize(240, 200);
        list.show();
        list.setFocus();
        list.setCurrentItem(25);
        KeyDriver::press(&list, key);
        if (held) {
            // The jump comes from time passing and not from the press itself, so the row is polled
            // while the event loop runs. The key is still down at this point.
            QTRY_COMPARE(list.currentItem(), row);
            KeyDriver::press(&list, key, true); // its repeats change nothing more
            KeyDriver::release(&list, key);
        } else {
            KeyDriver::release(&list, key);
            QTest::qWait(100); // past the hold time: a released key holds nothing
        }
        QCOMPARE(list.currentItem(), row);
    }

    void otherKeysReachTheParent_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("digit") << int(Qt::Key_5);
        QTest::newRow("Left") << int(Qt::Key_Left);
        QTest::newRow("F3") << int(Qt::Key_F3);
    }
    void otherKeysReachTheParent()
    {
        QFETCH(int, key);
        // The event is built by hand and sent directly, so that its accepted flag can be read
        // afterwards.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_5 ? "5" : "");
        ZListBox list;
        // Both rows start with 5, so a search by typed text, as Qt's item views offer it, would
        // have a row to move to. The cursor staying on row 0 shows that none took place.
        list.insertItem(row(list, "5 first"));
        list.insertItem(row(list, "55 second"));
        list.setCurrentItem(0);
        QApplication::sendEvent(&list, &event);
        // An event left unaccepted is what Qt passes on to the parent widget.
        QVERIFY(!event.isAccepted());
        QCOMPARE(list.currentItem(), 0);
    }

    void checkItemOnlyWhereABoxIs()
    {
        ZListBox list;
        list.insertItem(row(list, "plain"));
        list.insertItem(row(list, "boxed", QStringLiteral("%C%I%M")));
        // Row 0 has no check cell, so the call must change nothing. Reading a row past the end, as
        // with 7 below, counts as unchecked.
        list.checkItem(0, true);
        list.checkItem(1, true);
        QVERIFY(!list.itemChecked(0));
        QVERIFY(list.itemChecked(1));
        QVERIFY(!list.itemChecked(7));
    }

    void rowsOfOneHeightGrowWithLines()
    {
        ZListBox list;
        // An empty list already has a height for one line. That is the value it must return to
        // once it is cleared.
        const int one = list.rowHeight();
        auto *item = row(list, "x");
        item->appendSubItem(1, QStringLiteral("second"));
        list.insertItem(item);
        // All rows share one height, so a single item with two lines raises it for the whole list.
        QVERIFY(list.rowHeight() > one);
        list.clear();
        QCOMPARE(list.rowHeight(), one);
    }

    void visibleRowsAndPaging()
    {
        ZListBox list;
        // Room for exactly five rows: the frame takes its width at the top and again at the
        // bottom, so it is added twice. With row 0 on top, rows 0 to 4 fit and row 5 does not.
        list.resize(240, list.rowHeight() * 5 + 2 * list.frameWidth());
        for (int i = 0; i < 50; ++i)
            list.insertItem(row(list, QString::number(i)));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentItem(0);
        QCOMPARE(list.topItem(), 0);
        QCOMPARE(list.bottomItem(), 4);
        QVERIFY(list.itemVisible(4));
        QVERIFY(!list.itemVisible(5));
        list.setBottomItem(20);
        QCOMPARE(list.bottomItem(), 20);
        // With five rows in view and row 20 at the bottom, the top one is 20 - 5 + 1 = 16.
        QCOMPARE(list.topItem(), 16);
    }

    void ellipsisAndScrollBarModes()
    {
        ZListBox list;
        list.setEllipsis(0, QStringLiteral("..."));
        QCOMPARE(list.ellipsis(0), QStringLiteral("..."));
        const QFontMetrics metrics(list.font());
        const QString cut = ZListBoxDelegate::elide(metrics, QStringLiteral("a rather long file name.txt"), 60,
                                                    QStringLiteral("..."));
        QVERIFY(cut.endsWith(QStringLiteral("...")));
        // The limit of 60 pixels includes the dots, so the text has to give way for them.
        QVERIFY(metrics.horizontalAdvance(cut) <= 60);
        list.setVScrollBarMode(ZListBox::AlwaysOff);
        QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        list.setVScrollBarMode(ZListBox::Auto);
        QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    // A narrow list with a marquee and one row far too long for it.
    static void oneLongRow(ZListBox &list)
    {
        list.resize(120, 100);
        list.setMarquee(0, true);
        list.insertItem(row(list, QStringLiteral("a very long name that cannot fit into the narrow row at all.txt")));
    }

    void marqueeScrollsALongCurrentRow()
    {
        ZListBox list;
        oneLongRow(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentItem(0);
        // Making the row current leaves the text at its start. The offset grows later, as the
        // event loop delivers the timer's ticks.
        QCOMPARE(list.marqueeOffset(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(list.marqueeOffset(0) > 0, 5000);
    }

    // The list's one timer, sped up so that a test sees several passes.
    static QTimer *fastMarquee(ZListBox &list)
    {
        // Gives null when the list has no QTimer among its children. If the timer is already
        // running, setInterval starts the wait afresh with the new interval, so this works after
        // setCurrentItem too.
        QTimer *timer = list.findChild<QTimer *>();
        if (timer)
            timer->setInterval(1);
        return timer;
    }

    void marqueeRestsAfterAFewPassesUntilTheNextKey()
    {
        ZListBox list;
        oneLongRow(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentItem(0);
        QTimer *timer = fastMarquee(list);
        QVERIFY(timer && timer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(list.marqueeOffset(0) > 0, 5000);
        // The offset was seen above 0 first, so an inactive timer here means that the passes are
        // over and not that they never began.
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
        QCOMPARE(list.marqueeOffset(0), 0);
        // At an interval of 1 ms this would be time for many ticks, so an offset still at 0 shows
        // that the marquee rests.
        QTest::qWait(20);
        QCOMPARE(list.marqueeOffset(0), 0);
        // A key the list leaves to its parents starts it again.
        QTest::keyClick(&list, Qt::Key_5);
        QVERIFY(timer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(list.marqueeOffset(0) > 0, 5000);
    }

    // A row whose text is far longer than any screen (a bookmark of a 20 MB
    // path) is drawn, its marquee run and its cursor moved as fast as any.
    void hugeTextDrawsAtOnce()
    {
        // 20 << 20 is 20,971,520 characters. Distinct words at both ends make the text more than a
        // uniform run.
        const QString huge = QStringLiteral("start") + QString(20 << 20, QLatin1Char('x')) + QStringLiteral("end.txt");
        // Declared before the list, so it is destroyed after it and also spans the freeing of the
        // huge row.
        Watchdog watchdog("a row of 20 MB");
        ZListBox list;
        list.resize(240, 100);
        list.setMarquee(0, true);
        list.setMarquee(1, true);
        auto *item = new ZListBoxItem(&list, QStringLiteral("%I%M"));
        item->appendSubItem(item->textCell(), huge);
        item->appendSubItem(item->textCell(), huge);
        list.insertItem(item);
        list.insertItem(row(list, QStringLiteral("short")));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentItem(0);
        QTimer *timer = fastMarquee(list);
        QVERIFY(timer);
        QTRY_VERIFY_WITH_TIMEOUT(list.marqueeOffset(0) > 10, 20000);
        // Draws the list once more with the text already scrolled, not just at its start.
        QVERIFY(!list.grab().isNull());
        KeyDriver::click(&list, Qt::Key_Down);
        QCOMPARE(list.currentItem(), 1);
        // Cutting the text for drawing must leave the stored text whole.
        QCOMPARE(list.getSubItemText(0, 1, 0), huge);
    }

    // The marquee rests on the end of a name as long as on its start.
    void marqueeRestsAtTheEndAsAtTheStart()
    {
        ZListBox list;
        oneLongRow(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentItem(0);
        QTimer *timer = fastMarquee(list);
        QVERIFY(timer);
        QList<int> offsets;
        // Takes one sample at each tick, so the length of a run of equal offsets is a resting time
        // counted in ticks.
        connect(timer, &QTimer::timeout, this, [&] { offsets << list.marqueeOffset(0); });
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
        // Runs of equal offsets: the start, the scroll, the end, the start again...
        QList<QPair<int, int>> runs;
        // Packs the samples into pairs of offset and length: 0 0 0 1 2 2 2 0 0 0 becomes (0,3),
        // (1,1), (2,3), (0,3).
        for (int offset : offsets) {
            if (runs.isEmpty() || runs.last().first != offset)
                runs.append({offset, 0});
            ++runs.last().second;
        }
        // The largest offset is where the end of the name is in view. It must be above 0, or the
        // end and the start could not be told apart.
        const int end = *std::max_element(offsets.begin(), offsets.end());
        QVERIFY(end > 0);
        int endRun = 0;
        int laterStartRun = 0;
        // Skips run 0, since part of the first rest may have passed before the recording began. Of
        // the later runs, the first at the end and the first back at the start are kept; in the
        // packed example both are 3.
        for (int i = 1; i < runs.size(); ++i) {
            if (runs[i].first == end && !endRun)
                endRun = runs[i].second;
            if (runs[i].first == 0 && !laterStartRun)
                laterStartRun = runs[i].second;
        }
        // Without a lower bound, two runs of one tick, or two that were never found, would compare
        // equal and pass.
        QVERIFY(endRun >= 4);
        QCOMPARE(endRun, laterStartRun);
    }

    // Cut in the middle, names that differ only near their end stay apart, and
    // each shows its start, the ellipsis and its end with the extension.
    void longNamesAreCutInTheMiddle_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("100") << 100;
        QTest::newRow("160") << 160;
        QTest::newRow("60") << 60;
        QTest::newRow("80, three dots") << -80;
    }
    void longNamesAreCutInTheMiddle()
    {
        QFETCH(int, width);
        // A negative width: the panels' "..." instead of "…".
        const QString ellipsis = width < 0 ? QStringLiteral("...") : QStringLiteral("…");
        width = qAbs(width);
        const QFontMetrics metrics(QApplication::font());
        QSet<QString> shown;
        for (int n = 1; n <= 12; ++n) {
            // The number is padded to two digits, 01 to 12, so the names have the same length and
            // differ in nothing but those digits.
            const QString name = QStringLiteral("Summer holiday at the seaside with the whole family, number %1.jpg")
                                     .arg(n, 2, 10, QLatin1Char('0'));
            const QString cut = ZListBoxDelegate::elide(metrics, name, width, ellipsis, Qt::ElideMiddle);
            QVERIFY2(metrics.horizontalAdvance(cut) <= width, qPrintable(cut));
            // In a narrow width no letter of the start may fit, so a cut that begins with the
            // ellipsis passes too.
            QVERIFY2(cut.startsWith(QLatin1Char('S')) || cut.startsWith(ellipsis), qPrintable(cut));
            // The end that must survive holds the number and the extension, such as 07.jpg.
            QVERIFY2(cut.endsWith(QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0'))), qPrintable(cut));
            QVERIFY(cut.contains(ellipsis));
            shown.insert(cut);
        }
        // Two names cut to the same text would fall together in the set and make it smaller than
        // 12.
        QCOMPARE(shown.size(), 12);
    }

    // A two-part line (a file's date and size) shows each part whole or not at
    // all, the priority part first, never outside its room.
    void twoPartsAreWholeOrLeftOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("size");
        // Nine widths, four font sizes and three texts give 108 cases, from far too narrow for
        // either part to ample room for both.
        for (int width : {12, 20, 27, 36, 46, 60, 100, 150, 196})
            for (int pixels : {8, 12, 16, 20})
                for (const char *size : {"12 b", "1023.99 Kb", "4095.99 Mb"})
                    QTest::addRow("%d wide, %d px, %s", width, pixels, size) << width << pixels << QString(size);
    }
    void twoPartsAreWholeOrLeftOut()
    {
        QFETCH(int, width);
        QFETCH(int, pixels);
        QFETCH(QString, size);
        ZListBoxItem::SubLine sub;
        sub.left = QStringLiteral("21.12.26 09:15");
        sub.right = size;
        sub.widthPercent = 70;
        // Priority 2 favours the right part, the size. The last check in the loop depends on this,
        // as it lets the size go missing only for want of room.
        sub.priority = 2;
        sub.twoPart = true;
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        // The image serves as the paint device, so that layout and checks measure the font at the
        // same resolution.
        QImage device(240, 40, QImage::Format_RGB32);
        const QRect rect(19 + 2, 20, width, QFontMetrics(font, &device).height());
        // Tried twice: once with no room beyond the rectangle, and once with room from x = 2,
        // where a part may begin to the left of the rectangle's edge at 21.
        for (int roomLeft : {rect.left(), 2}) {
            const auto parts = ZListBoxDelegate::layOutTwoPart(sub, rect, roomLeft, font, &device);
            QVERIFY(parts.left.isEmpty() || parts.left == sub.left);
            QVERIFY(parts.right.isEmpty() || parts.right == sub.right);
            // Each part is measured in the font returned with it, since that font may be smaller
            // than the one passed in.
            if (!parts.left.isEmpty())
                QVERIFY(QFontMetrics(parts.leftFont, &device).horizontalAdvance(parts.left) <= parts.leftRect.width());
            if (!parts.right.isEmpty())
                QVERIFY(QFontMetrics(parts.rightFont, &device).horizontalAdvance(parts.right) <= parts.rightRect.width());
            QVERIFY(parts.leftRect.left() >= roomLeft);
            QVERIFY(parts.rightRect.right() <= rect.right());
            QVERIFY(!parts.leftRect.intersects(parts.rightRect));
            // The size is left out only where even the smallest font is too wide.
            if (parts.right.isEmpty()) {
                // The smallest font allowed, with its pixel size cut down to a whole number.
                const QFont smallest = [&] {
                    QFont f = font;
                    f.setPixelSize(int(pixels * ZListBoxDelegate::MinScale));
                    return f;
                }();
                // QRect::right() is the last pixel inside, hence the + 1. For a width of 60 it is
                // 80, so the room is 81 - 21 = 60 pixels, or 81 - 2 = 79 with the wider room.
                QVERIFY(QFontMetrics(smallest, &device).horizontalAdvance(size) > rect.right() + 1 - roomLeft);
            }
        }
    }

    // However narrow the list and large the font, the text of a row with a
    // date and a size is never drawn over its picture.
    void nothingDrawnOverThePicture_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        for (int width : {40, 50, 80, 120, 200})
            for (int pixels : {8, 12, 16, 20})
                QTest::addRow("%d wide, %d px", width, pixels) << width << pixels;
    }
    void nothingDrawnOverThePicture()
    {
        QFETCH(int, width);
        QFETCH(int, pixels);
        ZListBox list;
        // A scroll bar would take part of the narrow widths under test.
        list.setVScrollBarMode(ZListBox::AlwaysOff);
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        // Sets the font for each region in each state, so that no part of a row is drawn in a
        // default size.
        for (int region = 0; region < ZListBox::Regions; ++region)
            for (int state = 0; state < ZListBox::States; ++state)
                list.setItemFont(region, state, font);
        QPixmap red(16, 16);
        red.fill(Qt::red);
        for (const char *size : {"1023.99 Kb", "12 b"}) {
            auto *item = new ZListBoxItem(&list, QStringLiteral("%I%M"));
            item->setPixmap(item->pixmapCell(), red);
            item->appendSubItem(item->textCell(), QStringLiteral("A rather long file name.jpg"));
            item->appendSubItem(item->textCell(), QStringLiteral("21.12.26 09:15"), QString(size), 70, 2);
            list.insertItem(item);
        }
        list.resize(width, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        int redPixels = 0;
        // The comparison adds 1 for a pixel of pure red and 0 for any other.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                redPixels += image.pixel(x, y) == QColor(Qt::red).rgb();
        // Two pictures of 16 by 16 make 512 pixels. Text drawn over a picture, or a picture cut
        // off, lowers the count.
        QCOMPARE(redPixels, 2 * 16 * 16);
    }

    void marqueeStopsWhileTheWindowIsInactive()
    {
        ZListBox list;
        oneLongRow(list);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.setCurrentItem(0);
        QTimer *timer = fastMarquee(list);
        // Slower again than fastMarquee sets it: at 1 ms the marquee could finish its passes
        // before the other window is active, and a stopped timer would then prove nothing.
        timer->setInterval(50);
        QTRY_VERIFY_WITH_TIMEOUT(list.marqueeOffset(0) > 0, 5000);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!timer->isActive());
        // Losing the active window also puts the text back to its start, so no name stays half
        // scrolled.
        QCOMPARE(list.marqueeOffset(0), 0);
    }

    void sourceRowsAreMadeWhenFirstNeeded()
    {
        ZListBox list;
        list.resize(120, 100);
        int made = 0;
        list.setSource(std::make_unique<CountingSource>(&list, 1000000, &made));
        QCOMPARE(list.count(), 1000000);
        // Setting a source with rows makes the first one current, without an item for it.
        QCOMPARE(list.currentItem(), 0);
        const int oneLine = list.itemFontMetrics(0, 0).height() + 4;
        QVERIFY(list.rowHeight() > oneLine); // two lines from the start
        // Check marks of rows not made yet are kept; rows without a box take none.
        list.checkItem(0, true);
        list.checkItem(999999, true);
        QVERIFY(!list.itemChecked(0));
        QVERIFY(list.itemChecked(999999));
        // Counting, measuring the height and setting or reading marks must all work from the
        // source alone.
        QCOMPARE(made, 0);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(made > 0 && made < 20); // the rows drawn
        const int drawn = made;
        // Both calls to item() ask for the same row, yet made rises by just one below: an item is
        // kept once it is built.
        QCOMPARE(list.item(999999)->getSubItemText(list.item(999999)->textCell(), 0), QStringLiteral("row 999999"));
        // The mark set while the row had no item is passed on to the item when it is made.
        QVERIFY(list.item(999999)->isChecked());
        QCOMPARE(made, drawn + 1);
        list.setCurrentItem(500000);
        QCOMPARE(list.currentItem(), 500000);
        // Inserting a row makes every item and keeps the rows in order.
        ZListBox small;
        int smallMade = 0;
        small.setSource(std::make_unique<CountingSource>(&small, 3, &smallMade));
        small.checkItem(2, true);
        small.insertItem(row(small, QStringLiteral("first")), 0);
        QCOMPARE(smallMade, 3);
        QCOMPARE(small.count(), 4);
        // The source's row 2 has moved to 3 behind the inserted row, and its check mark has moved
        // with it. The text cell is 2 because these items have a check cell.
        QCOMPARE(small.getSubItemText(3, 2, 0), QStringLiteral("row 2"));
        QVERIFY(small.itemChecked(3));
        // With its rows turned into items of the list, the source is given up.
        QVERIFY(!small.source());
    }

    void hundredThousandRowsFill()
    {
        ZListBox list;
        // Rows are added one at a time. If the cost of an insert grew with the number of rows,
        // this loop would become quadratic and the test very slow, though it sets no time limit
        // itself.
        for (int i = 0; i < 100000; ++i)
            list.insertItem(row(list, QString::number(i)));
        QCOMPARE(list.count(), 100000);
        list.setCurrentItem(99999);
        QCOMPARE(list.currentItem(), 99999);
        QCOMPARE(list.getSubItemText(99999, 1, 0), QStringLiteral("99999"));
    }
};

QTEST_MAIN(tst_ZListBox)
#include "tst_ZListBox.moc"
