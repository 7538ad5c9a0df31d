#pragma once

#include <QObject>

#include <functional>

class QTimer;
class QWidget;

// The keypad's way to a list's first or last row in one go (a desktop has Home
// and End): Up or Down held for a long press. The list still moves its one row
// at the press, as for any press. Watches the key events of the list it is made
// for, before the list sees them.
class ZRowEnds : public QObject
{
    Q_OBJECT
public:
    enum End { First, Last };
    using Jump = std::function<void(End)>;

    ZRowEnds(QWidget *list, const Jump &jump);

    // How long Up or Down is held for the first or last row (1000 ms at first).
    void setHoldTime(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Jump m_jump;
    QTimer *m_hold;
    End m_heldEnd = First;
};
