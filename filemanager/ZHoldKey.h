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
class ZHoldKey : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // The hold state of the window that widget lies in, made on first use as a
    // child of that window.
    static ZHoldKey *of(QWidget *widget);

    explicit ZHoldKey(QWidget *window);

    // A hold-timed key is down, or its action is running.
    bool keyHeld() const { return m_state != Idle; }
    const QTimer &holdTimer() const { return m_timer; }
    // Milliseconds a key must be held for its long action; unset, the setting
    // HoldTime applies.
    void setHoldTime(int ms) { m_holdTime = ms; }

    // At the press of a hold-timed key: starts timing, unless a hold is
    // tracked already (a second key, or the same key repeating). The actions
    // are those of the pressed key, run by finish().
    void prepareTimer(const QKeyEvent *press, Action shortPress = {}, Action longPress = {});
    // The release comes from the key whose hold is being timed.
    bool isHeldKey(const QKeyEvent *release) const;
    // Ends the hold: runs the long action when the hold time passed, the short
    // one otherwise; the state stays held until the action has returned.
    void finish(const Action &shortPress, const Action &longPress);
    // Ends the hold of the held key with its own actions.
    void finishHeld();
    // Forgets the hold without any action.
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum State { Idle, Timing, Acting };

    QWidget *m_window;
    QTimer m_timer;
    int m_holdTime = -1;
    State m_state = Idle;
    int m_key = 0;
    quint32 m_scanCode = 0;
    Action m_short;
    Action m_long;
};
