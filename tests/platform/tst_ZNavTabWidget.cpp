/*
 * Checks that Left and Right keys sent to a window switch the pages of the tab widget inside it
 * and take the focus along, while Up and Down act on the page. A second test selects pages by
 * index, with no window around the tabs. Both start their signal spy after the pages are added, so
 * it counts only later page changes.
 */
#include "KeyDriver.h"
#include "ZKbMainWidget.h"
#include "ZNavTabWidget.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {
QIcon colored(Qt::GlobalColor color)
{
    QPixmap p(12, 12);
    p.fill(color);
    return QIcon(p);
}
}

class tst_ZNavTabWidget : public QObject
{
    Q_OBJECT
private slots:
    void arrowsSwitchPagesAndFocusFollows()
    {
        ZKbMainWidget window;
        auto *tabs = new ZNavTabWidget(1, false, false, &window, nullptr, 52);
        QList<QListWidget *> pages;
        const Qt::GlobalColor colors[] = {Qt::red, Qt::green, Qt::blue};
        for (Qt::GlobalColor c : colors) {
            auto *page = new QListWidget;
            page->addItems({"x", "y"});
            page->setCurrentRow(0);
            pages.append(page);
            // The page is already in the list here, so its size less one is this page's index: 0,
            // 1, then 2.
            QCOMPARE(tabs->addTab(page, colored(c), QString()), pages.size() - 1);
        }
        window.setContentWidget(tabs);
        window.show();
        pages[0]->setFocus();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->currentPageIndex(), 0);
        QCOMPARE(tabs->tabIcon(2).pixmap(12, 12).toImage().pixelColor(0, 0), QColor(Qt::blue));

        QSignalSpy changed(tabs, &ZNavTabWidget::currentChanged);
        KeyDriver::click(&window, Qt::Key_Right);
        QCOMPARE(tabs->currentPageIndex(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QWidget *>(), pages[1]);
        QCOMPARE(window.focusWidget(), pages[1]);

        // Up and Down stay with the page.
        KeyDriver::click(&window, Qt::Key_Down);
        QCOMPARE(pages[1]->currentRow(), 1);
        QCOMPARE(tabs->currentPageIndex(), 1);

        // The second Right finds page 2 already last and must change nothing, like the third Left
        // on page 0. The real changes are 0 to 1, 1 to 2, 2 to 1 and 1 to 0, so the spy ends at 4.
        KeyDriver::click(&window, Qt::Key_Right);
        KeyDriver::click(&window, Qt::Key_Right);
        QCOMPARE(tabs->currentPageIndex(), 2);
        KeyDriver::click(&window, Qt::Key_Left);
        KeyDriver::click(&window, Qt::Key_Left);
        KeyDriver::click(&window, Qt::Key_Left);
        QCOMPARE(tabs->currentPageIndex(), 0);
        QCOMPARE(changed.count(), 4);
    }

    void currentPageByIndex()
    {
        ZNavTabWidget tabs;
        QCOMPARE(tabs.currentPageIndex(), -1);
        QCOMPARE(tabs.currentPage(), nullptr);
        auto *a = new QWidget;
        auto *b = new QWidget;
        tabs.addTab(a, QIcon(), "a");
        tabs.addTab(b, QIcon(), "b");
        QSignalSpy changed(&tabs, &ZNavTabWidget::currentChanged);
        tabs.setCurrentPage(1);
        QCOMPARE(tabs.currentPage(), b);
        QCOMPARE(tabs.page(0), a);
        QCOMPARE(tabs.page(2), nullptr);
        // With two pages, index 5 is ignored, not clamped, and sends no signal.
        tabs.setCurrentPage(5);
        QCOMPARE(tabs.currentPageIndex(), 1);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(tst_ZNavTabWidget)
#include "tst_ZNavTabWidget.moc"
