/*
 * Opens a menu by key, steps down to an item and selects it, going one level deeper when a submenu
 * position is given.
 */
#include "MenuDriver.h"

#include "KeyDriver.h"
#include "ZOptionsMenu.h"

#include <QTest>

namespace {
// One step per item reaches any of them from the first.
void walkTo(ZOptionsMenu *menu, int pos)
{
    // Bounded by the item count, so an unreachable position ends in a failed comparison, not an
    // endless loop.
    for (int i = 0; i < menu->count() && menu->currentIndex() != pos; ++i)
        KeyDriver::click(menu, Qt::Key_Down);
    QCOMPARE(menu->currentIndex(), pos);
}
}

void MenuDriver::choose(QWidget *window, ZOptionsMenu *menu, int pos, int subPos)
{
    KeyDriver::click(window, Qt::Key_F10);
    QVERIFY(menu->isOpen());
    walkTo(menu, pos);
    if (subPos >= 0) {
        ZOptionsMenu *sub = menu->subMenu(menu->idAt(pos));
        KeyDriver::click(menu, Qt::Key_Return);
        QVERIFY(sub->isOpen());
        walkTo(sub, subPos);
        menu = sub;
    }
    KeyDriver::click(menu, Qt::Key_Return);
}
