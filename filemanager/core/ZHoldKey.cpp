/*
 * Tells short from long key presses with a small state machine kept per window. prepareTimer()
 * moves it from Idle to Timing, finish() picks the action at the release, and act() runs it in
 * state Acting before clear() returns to Idle. Where repeats may come as unflagged pairs, a
 * Releasing state lies between, left either through m_releaseTimer or at the next key event. The
 * application-wide event filter sees that event before its receiver does, so it can put the hold
 * back to Timing, run the pending action first or swallow a repeat.
 */
#include "ZHoldKey.h"

#include "ZInWindowDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
// How long a release waits for the press that would make it half of a repeat:
// X sends both at once, so this only covers the reading of the second one.
constexpr int repeatPairMs = 30;

ZHoldKey::HoldTime &holdTimeSource()
{
    static ZHoldKey::HoldTime source;
    return source;
}
}

void ZHoldKey::setHoldTimeSource(const HoldTime &source)
{
    holdTimeSource() = source;
}

ZHoldKey *ZHoldKey::of(QWidget *widget)
{
    QWidget *window = ZInWindowDialogs::screenOf(widget);
    if (auto *hold = window->findChild<ZHoldKey *>(QString(), Qt::FindDirectChildrenOnly))
        return hold;
    return new ZHoldKey(window);
}

ZHoldKey::ZHoldKey(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_unflaggedPairs(QGuiApplication::platformName() == QLatin1String("xcb"))
{
    m_timer.setSingleShot(true);
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(repeatPairMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &ZHoldKey::act);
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
    // A time set on this hold wins, 0 included; then the common source is asked, and 1000 ms is
    // the fallback.
    m_timer.start(m_holdTime >= 0 ? m_holdTime : holdTimeSource() ? holdTimeSource()() : 1000);
    m_state = Timing;
}

bool ZHoldKey::isHeldKey(const QKeyEvent *key) const
{
    if (m_state != Timing)
        return false;
    // Key codes are compared only when either side lacks a scan code, since Shift can change the
    // code between press and release.
    if (m_scanCode != 0 && key->nativeScanCode() != 0)
        return key->nativeScanCode() == m_scanCode;
    return key->key() == m_key;
}

void ZHoldKey::finish(const QKeyEvent *release, const Action &shortPress, const Action &longPress)
{
    if (m_state != Timing)
        return;
    // The timer is single-shot, so still active means the hold time has not passed. Choosing here
    // keeps the repeatPairMs wait from turning a short press into a long one.
    m_act = m_timer.isActive() ? shortPress : longPress;
    m_releaseScanCode = release->nativeScanCode();
    m_releaseTime = release->timestamp();
    if (m_unflaggedPairs && m_releaseScanCode != 0 && m_releaseTime != 0) {
        m_state = Releasing;
        m_releaseTimer.start();
    } else {
        act();
    }
}

void ZHoldKey::finishHeld(const QKeyEvent *release)
{
    const Action shortPress = m_short;
    const Action longPress = m_long;
    finish(release, shortPress, longPress);
}

void ZHoldKey::act()
{
    if (m_state != Releasing && m_state != Timing)
        return;
    m_releaseTimer.stop();
    m_timer.stop();
    m_state = Acting;
    // Copied: the action may run a dialog whose keys start another hold's bookkeeping.
    const Action act = std::move(m_act);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_act = {};
    if (act)
        act();
    clear();
}

void ZHoldKey::clear()
{
    m_timer.stop();
    m_releaseTimer.stop();
    m_state = Idle;
    m_short = {};
    m_long = {};
    m_act = {};
}

bool ZHoldKey::isRepeatOfHeldKey(const QKeyEvent *key) const
{
    if (m_releaseScanCode == 0 || key->nativeScanCode() != m_releaseScanCode)
        return false;
    return key->isAutoRepeat() || (key->type() == QEvent::KeyPress && key->timestamp() == m_releaseTime);
}

bool ZHoldKey::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    switch (m_state) {
    case Idle:
        return false;
    case Releasing:
        if (keyEvent) {
            if (isRepeatOfHeldKey(static_cast<QKeyEvent *>(event))) {
                // The release was half of a repeat: the key is still down.
                m_releaseTimer.stop();
                m_act = {};
                // The event still goes on to its receiver; with the state back at Timing, a press
                // of the held key is used up by ZKeyTable::keyPress(). m_timer was not stopped at
                // the release, so the hold time runs on.
                m_state = Timing;
            } else {
                // Another key: the release was real, and its action comes first.
                act();
            }
        }
        return false;
    case Acting:
        if (keyEvent) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isRepeatOfHeldKey(key))
                return true;
            // A further release during the action renews the time stamp, so that the press paired
            // with it is recognised as a repeat and swallowed.
            if (key->type() == QEvent::KeyRelease && key->nativeScanCode() == m_releaseScanCode)
                m_releaseTime = key->timestamp();
        }
        return false;
    case Timing:
        break;
    }
    // The key's release would not reach this window's tables any more.
    if (watched == m_window && event->type() == QEvent::WindowDeactivate) {
        clear();
    } else if (event->type() == QEvent::Show && watched != m_window && watched->isWidgetType()) {
        if (auto *shown = static_cast<QWidget *>(watched); shown->isWindow() || ZInWindowDialogs::isInWindow(shown))
            clear();
    }
    return false;
}
