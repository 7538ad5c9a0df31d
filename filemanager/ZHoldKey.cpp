/*
 * Tells short from long presses by moving from Idle to Timing at the press, to Acting at the
 * release, and back to Idle. No slot is connected to the timer: finish() just checks whether it
 * still runs, so a long action starts at the release and not when the time is up.
 */
#include "ZHoldKey.h"

#include "ZUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

ZHoldKey *ZHoldKey::of(QWidget *widget)
{
    QWidget *window = widget->window();
    // Direct children only: a deeper search could return the hold of a dialog that is a child of
    // this window.
    if (auto *hold = window->findChild<ZHoldKey *>(QString(), Qt::FindDirectChildrenOnly))
        return hold;
    return new ZHoldKey(window);
}

ZHoldKey::ZHoldKey(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_timer.setSingleShot(true);
    qApp->installEventFilter(this);
}

void ZHoldKey::prepareTimer(const QKeyEvent *press, Action shortPress, Action longPress)
{
    if (m_state != Idle)
        return;
    m_key = press ? press->key() : 0;
    m_scanCode = press ? press->nativeScanCode() : 0;
    m_short = std::move(shortPress);
    m_long = std::move(longPress);
    // A time from setHoldTime comes first, 0 included, then the setting, then 1000 ms while zUtils
    // is null.
    m_timer.start(m_holdTime >= 0 ? m_holdTime : zUtils ? zUtils->HoldTime : 1000);
    m_state = Timing;
}

bool ZHoldKey::isHeldKey(const QKeyEvent *release) const
{
    if (m_state != Timing)
        return false;
    if (m_scanCode != 0 && release->nativeScanCode() != 0)
        return release->nativeScanCode() == m_scanCode;
    return release->key() == m_key;
}

void ZHoldKey::finish(const Action &shortPress, const Action &longPress)
{
    if (m_state != Timing)
        return;
    // With 500 ms, a release after 300 finds the timer running and is short; one after 700 is
    // long.
    const bool longPressed = !m_timer.isActive();
    m_timer.stop();
    // While Acting, prepareTimer refuses new holds and eventFilter ignores a dialog the action
    // opens.
    m_state = Acting;
    // Copied: the action may run a dialog whose keys start another hold's bookkeeping.
    const Action act = longPressed ? longPress : shortPress;
    if (act)
        act();
    clear();
}

void ZHoldKey::finishHeld()
{
    const Action shortPress = m_short;
    const Action longPress = m_long;
    finish(shortPress, longPress);
}

void ZHoldKey::clear()
{
    m_timer.stop();
    m_state = Idle;
    m_short = {};
    m_long = {};
}

bool ZHoldKey::eventFilter(QObject *watched, QEvent *event)
{
    if (m_state != Timing)
        return false;
    // The key's release would not reach this window's tables any more.
    if (watched == m_window && event->type() == QEvent::WindowDeactivate) {
        clear();
    } else if (event->type() == QEvent::Show && watched != m_window && watched->isWidgetType()) {
        if (static_cast<QWidget *>(watched)->isWindow())
            clear();
    }
    return false;
}
