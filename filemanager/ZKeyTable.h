#pragma once

#include <QHash>

#include <functional>

class QKeyEvent;
class QObject;
class QTimer;

// A window's keypad commands: a table from key code to what the key does, either
// at each press, or by how long it was held (short or long press). One long-press
// state serves the whole program (the timer, the held flag and the hold time are
// the caller's), so only one hold-timed key is tracked at a time, whichever table
// saw its press: a second key pressed while one is held is not timed, and the
// first release of a hold-timed key ends the hold with that key's action.
class ZKeyTable
{
public:
    using Action = std::function<void()>;

    // timerOwner parents the timers of the holds this table starts.
    ZKeyTable(QObject *timerOwner, QTimer *&holdTimer, bool &keyHeld, const int &holdTime);

    // The key acts at every press, repeats included.
    void onPress(int key, Action action);
    // The key acts at its release: shortPress when it was let go before the hold
    // time passed, longPress otherwise. Nothing happens when the time passes.
    void onHold(int key, Action shortPress, Action longPress);

    // True when the key is in the table; the event is then used up. The desktop's
    // key repeat of a hold-timed key is used up without effect.
    bool keyPress(QKeyEvent *event);
    bool keyRelease(QKeyEvent *event);

    // Starts timing a hold unless one is being timed already.
    void prepareTimer();

private:
    struct Entry
    {
        Action shortPress;
        Action longPress;
        bool holdTimed;
    };

    QObject *m_timerOwner;
    QTimer *&m_holdTimer;
    bool &m_keyHeld;
    const int &m_holdTime;
    QHash<int, Entry> m_keys;
};
