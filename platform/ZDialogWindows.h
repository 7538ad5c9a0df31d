#pragma once

#include <QObject>

class ZApplication;
class QWidget;

// Keeps the program's dialog windows (questions, notices, pickers, progress
// boxes, full-screen dialogs) with the program's window, on every platform:
// - each one becomes a transient child of the window below it, so a window
//   manager or a Wayland compositor keeps it over that window;
// - where a client may place its own windows (X, framebuffers; not Wayland,
//   which ignores the request), it opens within the program's window wherever
//   that is: a full-screen dialog exactly over it, a smaller box at its bottom,
//   covering the soft keys and leaving the title bar free; on Wayland it gets
//   the same size, and keeps it (ZWaylandWindows);
// - when one is hidden, the keyboard focus goes back to the window below. A
//   window manager may or may not do that, and without one X hands the focus to
//   the root window, so keys would go nowhere until a click.
// Over a main window made smaller to fit a window manager's frame on a small
// screen (ZFrameFit) dialogs have no frames, and a full-screen one takes the
// window's size.
// On Wayland the dialogs are drawn inside the main window (ZInWindowDialogs)
// and placed there the same way.
// Menus (Qt::Popup) and tool tips are left alone: they do not take the focus.
class ZDialogWindows : public QObject
{
    Q_OBJECT
public:
    explicit ZDialogWindows(ZApplication *app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isDialogWindow(const QWidget *widget) const;
    // The topmost visible window under dialog: a running dialog, else the main window.
    QWidget *windowBelow(const QWidget *dialog) const;
    // The full-screen window a box under dialog opens within.
    QWidget *screenBelow(const QWidget *dialog) const;
    void adopt(QWidget *dialog);
    void place(QWidget *dialog);
    void scheduleFocusReturn();
    void returnFocus();

    ZApplication *m_app;
    bool m_focusReturnPending = false;
};
