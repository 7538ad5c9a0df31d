/*
 * Checks that ZAppInfoArea gives back the texts and icons it was handed for each numbered area,
 * and that ZScrollView puts children where it is told. Tests that look at labels or positions show
 * the widget first and wait for it.
 */
#include "ZAppInfoArea.h"
#include "ZScrollView.h"

#include <QLabel>
#include <QTest>

class tst_ZAppInfoArea : public QObject
{
    Q_OBJECT
private slots:
    void textsAndIconsByArea()
    {
        ZAppInfoArea area(nullptr, nullptr, {}, 3);
        QPixmap tab(8, 8);
        tab.fill(Qt::red);
        area.appendIcon(3, tab, QStringLiteral("ico"));
        area.appendText(1, QStringLiteral("/ezxlocal"), QStringLiteral("name"));
        area.setStorageIcon(tab);
        QCOMPARE(area.text(1), QStringLiteral("/ezxlocal"));
        QCOMPARE(area.textTag(1), QStringLiteral("name"));
        // Copies of a pixmap share its cache key, so equal keys mean the same picture was kept,
        // not a redrawn one.
        QCOMPARE(area.icon(3).cacheKey(), tab.cacheKey());
        QCOMPARE(area.storageIcon().cacheKey(), tab.cacheKey());
        area.removeText(1);
        QCOMPARE(area.text(1), QString());
        // An area that was cleared can be filled again.
        area.appendText(1, QStringLiteral("/mmc"), QStringLiteral("name"));
        QCOMPARE(area.text(1), QStringLiteral("/mmc"));
    }

    // A folder name with a line break keeps the title bar one line high.
    void lineBreakShowsAsAMark()
    {
        ZAppInfoArea area(nullptr, nullptr, {}, 3);
        area.resize(240, 20);
        area.appendText(1, QStringLiteral("/ezxlocal/two\nlines"), QStringLiteral("name"));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The stored text keeps its line break; just the label shows the mark in its place.
        QCOMPARE(area.text(1), QStringLiteral("/ezxlocal/two\nlines"));
        // value(1) gives null if there are fewer labels, which the next check catches.
        const auto *label = area.findChildren<QLabel *>().value(1);
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("/ezxlocal/two") + QChar(0x21b5) + QStringLiteral("lines"));
    }

    void scrollViewPlacesChildren()
    {
        ZScrollView view;
        view.resize(240, 200);
        auto *a = new QWidget;
        auto *b = new QWidget;
        view.addChild(a, 0, 0);
        view.addChild(b, 120, 0);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(b->pos(), QPoint(120, 0));
        view.moveChild(b, 80, 0);
        QCOMPARE(b->pos(), QPoint(80, 0));
        // Both children fit, so the visible part is the full 240 by 200.
        QCOMPARE(view.visibleHeight(), 200);
        QCOMPARE(view.visibleWidth(), 240);
    }
};

QTEST_MAIN(tst_ZAppInfoArea)
#include "tst_ZAppInfoArea.moc"
