#pragma once

#include <QWidget>

// A native window of its own inside the player's window, for MPlayer to draw
// its picture into (-wid): the video stays in the window that has the keypad.
// Black where no picture is drawn (a file of sound only).
class VideoArea : public QWidget
{
    Q_OBJECT
public:
    explicit VideoArea(QWidget *parent = nullptr);
};
