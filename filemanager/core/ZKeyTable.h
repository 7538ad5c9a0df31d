#pragma once

#include <QHash>

#include <functional>

class QKeyEvent;
class QWidget;
class ZHoldKey;

// A widget's keypad commands: a table from key code to what the key does, either
// at each press, or by how long it was held (short or long press). The hold
// itself is timed by the hold state of the widget's window (ZHoldKey), shared by
// every table in that window: a second key pressed while one is held is not
// timed, and the first release of a hold-timed key, or of the held key whatever
// code its release reports, ends the hold.
class ZKeyTable
{
public:
    using Action = std::function<void()>;

    // owner is the widget whose key handlers use the table.
    explicit ZKeyTable(QWidget *owner);

    // The key acts at every press, repeats included.
    void onPress(int key, Action action);
    // The key acts at its release: shortPress when it was let go before the hold
    // time passed, longPress otherwise. Nothing happens when the time passes.
    void onHold(int key, Action shortPress, Action longPress);

    // True when the key is in the table; the event is then used up. The desktop's
    // key repeat of a hold-timed key is used up without effect.
    bool keyPress(QKeyEvent *event);
    bool keyRelease(QKeyEvent *event);

    ZHoldKey *hold() const;

private:
    struct Entry
    {
        Action shortPress;
        Action longPress;
        bool holdTimed;
    };

    QWidget *m_owner;
    QHash<int, Entry> m_keys;
};
