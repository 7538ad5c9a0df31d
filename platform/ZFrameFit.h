#pragma once

#include <QObject>

class ZApplication;
class QWidget;

// Keeps the main window (and a dialog shown before there is one, such as
// vantor's picker), frame and all, within the screen where a window manager
// frames it: on a screen no larger than the handset's (240 x 320) a
// title bar would push the soft-key bar off the bottom. Once the manager has
// put its frame around the window, a window whose frame does not fit the
// screen's free area is made smaller (the content gives up the room) and moved
// to its top left. Its dialogs then go without frames, right over it
// (ZDialogWindows), as they would have no room for frames of their own.
// Without a window manager (no frame), or where the frame fits, nothing
// changes. Not on Wayland, where windows have no frames (ZWaylandWindows).
class ZFrameFit : public QObject
{
    Q_OBJECT
public:
    static void installOn(ZApplication *app);
    // Whether the main window was made smaller to fit its frame.
    static bool fitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZFrameFit(ZApplication *app);
    void fit(QWidget *window);

    ZApplication *m_app;
};
