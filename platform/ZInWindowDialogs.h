#pragma once

#include <QObject>

#include <functional>

class QWidget;

// On a Wayland compositor every dialog is drawn inside the program's main
// window, as a child widget over its content, instead of as a window of its
// own. A dialog window that closes leaves the keyboard with no window there: a
// kiosk shell (Weston's) hands the focus back to none, and a client cannot
// take it back (Weston offers no xdg_activation), so the program would take no
// key until the user clicked. Inside the main window the compositor's focus
// never moves; the dialogs get it as widgets do, and while a modal one is up
// the widgets of the window outside it get neither the mouse nor the focus.
// A dialog goes back to its own parent when it is hidden. Elsewhere (X,
// framebuffers, the tests' offscreen screen) dialogs stay windows of their own
// (ZDialogWindows).
class ZInWindowDialogs : public QObject
{
    Q_OBJECT
public:
    // A dialog class's setVisible (ZModalDialog, ZMainWidget): runs base, the
    // base class's, with what showing or hiding dialog takes around it.
    static void setVisible(QWidget *dialog, bool visible, const std::function<void()> &base);

    // Whether widget is a dialog drawn inside the main window.
    static bool isInWindow(const QWidget *widget);
    // The window widget is in, or the dialog it is in inside the main window:
    // what a window is to the widgets of a form, a menu or a key table.
    static QWidget *screenOf(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZInWindowDialogs(QObject *parent);
    static ZInWindowDialogs *instance();
    static void beforeShow(QWidget *dialog);
    static void afterShow(QWidget *dialog);
    static void beforeHide(QWidget *dialog);
    static void afterHide(QWidget *dialog);
    // The topmost dialog shown inside the main window, when it is modal.
    static QWidget *blocking();
    // Gives the focus to the widget of dialog that had it, else its first field.
    static void focusInto(QWidget *dialog);
};
