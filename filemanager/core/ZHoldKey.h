#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QKeyEvent;
class QWidget;

// The long-press state of one window: which physical key is down and being
// timed, and the timer that tells a short press from a long one. The key
// tables of the window and of every widget in it share it, so only one
// hold-timed key is tracked at a time, whichever table saw its press.
//
// A hold is tied to the physical key (its scan code where the platform gives
// one), so a release that reports another key (Shift let go before "*" gives
// the release of "8") still ends it with the held key's action. The hold is
// dropped without an action when the window loses the focus or another window
// (a dialog) opens while the key is down: its release would go elsewhere.
//
// X repeats a held key as a release and a press with the same time stamp, and
// Qt's xcb flags the pair as a repeat only when the press was already read when
// it handled the release. So on xcb a release of a real keyboard (scan code and
// time stamp set) ends the hold only once no press of the same key with the
// same time stamp follows within a few milliseconds; such a press makes the
// pair a repeat, which neither ends nor restarts the hold. Elsewhere repeats
// always come flagged (evdev on a framebuffer sends only presses, Wayland
// flagged pairs), so a release acts at once. Repeats of the key that come
// while its action runs (a box it opened) are used up before they reach it.
class ZHoldKey : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;
    using HoldTime = std::function<int()>;

    // The hold state of the window that widget lies in, made on first use as a
    // child of that window.
    static ZHoldKey *of(QWidget *widget);

    explicit ZHoldKey(QWidget *window);

    // A hold-timed key is down, or its action is running.
    bool keyHeld() const { return m_state != Idle; }
    const QTimer &holdTimer() const { return m_timer; }
    // Milliseconds a key must be held for its long action; unset, the
    // program's hold time applies (1000 where it has none).
    void setHoldTime(int ms) { m_holdTime = ms; }
    // Whether a release may be the first half of an unflagged repeat pair;
    // true on xcb, where that happens, unless set.
    void setUnflaggedRepeatPairs(bool possible) { m_unflaggedPairs = possible; }
    // Where every window's hold time comes from, asked at each press: the
    // settings, which lie above the key tables, set it.
    static void setHoldTimeSource(const HoldTime &source);

    // At the press of a hold-timed key: starts timing, unless a hold is
    // tracked already (a second key, or the same key repeating). The actions
    // are those of the pressed key, run by finish().
    void prepareTimer(const QKeyEvent *press, Action shortPress = {}, Action longPress = {});
    // The event comes from the key whose hold is being timed.
    bool isHeldKey(const QKeyEvent *key) const;
    // At a release that ends the hold: runs the long action when the hold time
    // had passed at the release, the short one otherwise; the state stays held
    // until the action has returned.
    void finish(const QKeyEvent *release, const Action &shortPress, const Action &longPress);
    // Ends the hold of the held key with its own actions.
    void finishHeld(const QKeyEvent *release);
    // Forgets the hold without any action.
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum State { Idle, Timing, Releasing, Acting };

    void act();
    bool isRepeatOfHeldKey(const QKeyEvent *key) const;

    QWidget *m_window;
    QTimer m_timer;
    // Runs the action of a release that no repeat press followed.
    QTimer m_releaseTimer;
    int m_holdTime = -1;
    bool m_unflaggedPairs;
    State m_state = Idle;
    int m_key = 0;
    quint32 m_scanCode = 0;
    // Scan code and time stamp of the last release that ended (or may end) the
    // hold; a press with both the same is the other half of a repeat.
    quint32 m_releaseScanCode = 0;
    quint64 m_releaseTime = 0;
    Action m_short;
    Action m_long;
    Action m_act;
};
