/*
 * Dispatches key events to the actions registered for their key codes. keyPress runs a plain key's
 * action at once and passes a hold-timed key to prepareTimer; keyRelease then reads from the timer
 * whether the hold was long, ends it and runs the matching action. The timer, flag and hold time
 * are references, so the caller's variables must outlive the table.
 */
#include "ZKeyTable.h"

#include <QKeyEvent>
#include <QTimer>

ZKeyTable::ZKeyTable(QObject *timerOwner, QTimer *&holdTimer, bool &keyHeld, const int &holdTime)
    : m_timerOwner(timerOwner)
    , m_holdTimer(holdTimer)
    , m_keyHeld(keyHeld)
    , m_holdTime(holdTime)
{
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
    const auto it = m_keys.constFind(event->key());
    if (it == m_keys.cend())
        return false;
    if (!it->holdTimed) {
        // Copied: the action may run a dialog whose keys change the table's owner.
        const Action act = it->shortPress;
        if (act)
            act();
    } else if (!event->isAutoRepeat()) {
        prepareTimer();
    }
    return true;
}

bool ZKeyTable::keyRelease(QKeyEvent *event)
{
    const auto it = m_keys.constFind(event->key());
    if (it == m_keys.cend() || !it->holdTimed)
        return false;
    // With two hold-timed keys down, the first release clears the flag, so the second release ends
    // here without an action.
    if (event->isAutoRepeat() || !m_keyHeld)
        return true;
    // A single-shot timer turns inactive once it has fired: with a hold time of 500, a release
    // after 300 ms finds it active and counts as short.
    const bool longPress = m_holdTimer && !m_holdTimer->isActive();
    delete m_holdTimer;
    m_holdTimer = nullptr;
    const Action act = longPress ? it->longPress : it->shortPress;
    if (act)
        act();
    m_keyHeld = false;
    return true;
}

void ZKeyTable::prepareTimer()
{
    if (m_keyHeld)
        return;
    m_holdTimer = new QTimer(m_timerOwner);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->start(m_holdTime);
    m_keyHeld = true;
}
