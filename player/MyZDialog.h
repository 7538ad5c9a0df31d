#pragma once

#include "ZKbMainWidget.h"

// The player's blank full-screen window. It turns key presses into MPlayer
// slave commands written to pipeFd, pauses the player when it loses the focus,
// and raises the power-management time-outs for as long as it exists.
class MyZDialog : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyZDialog();
    ~MyZDialog() override;

protected:
    // Every key is taken here; none goes on to the base class.
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void quitSequence();
};
