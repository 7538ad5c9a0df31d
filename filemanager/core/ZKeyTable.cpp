#include "ZKeyTable.h"

#include "ZHoldKey.h"

#include <QKeyEvent>
#include <QWidget>

ZKeyTable::ZKeyTable(QWidget *owner)
    : m_owner(owner)
{
}

ZHoldKey *ZKeyTable::hold() const
{
    return ZHoldKey::of(m_owner);
}

void ZKeyTable::onPress(int key, Action action)
{
    m_keys.insert(key, Entry{std::move(action), Action(), false});
}

void ZKeyTable::onHold(int key, Action shortPress, Action longPress)
{
    m_keys.insert(key, Entry{std::move(shortPress), std::move(longPress), true});
}

bool ZKeyTable::keyPress(QKeyEvent *event)
{
    // The held physical key pressed again is its repeat, whatever key it reports
    // now ("*" repeats as 8 once Shift is let go).
    if (hold()->isHeldKey(event))
        return true;
    const auto it = m_keys.constFind(event->key());
    if (it == m_keys.cend())
        return false;
    if (!it->holdTimed) {
        // Copied: the action may run a dialog whose keys change the table's owner.
        const Action act = it->shortPress;
        if (act)
            act();
    } else if (!event->isAutoRepeat()) {
        hold()->prepareTimer(event, it->shortPress, it->longPress);
    }
    return true;
}

bool ZKeyTable::keyRelease(QKeyEvent *event)
{
    ZHoldKey *h = hold();
    const auto it = m_keys.constFind(event->key());
    const bool holdKey = it != m_keys.cend() && it->holdTimed;
    const bool heldKey = h->isHeldKey(event);
    if (!holdKey && !heldKey)
        return false;
    if (event->isAutoRepeat() || !h->keyHeld())
        return true;
    if (heldKey) {
        h->finishHeld(event);
    } else {
        // Copied, as at the press.
        const Entry entry = *it;
        h->finish(event, entry.shortPress, entry.longPress);
    }
    return true;
}
