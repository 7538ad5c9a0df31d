#pragma once

#include <QObject>

class ZApplication;
class QSize;
class QWidget;

// The program's windows on a Wayland compositor, where a client neither places
// its windows nor learns where a desktop's panel is:
// - no window draws decorations of its own (Qt's title bar and frame): the
//   window is the handset's screen, with its own title bar and soft keys, and
//   a dialog with a second title would be titled twice;
// - the main window fills the output (full screen) whenever its full-screen
//   mode is on, and where the output leaves no room for it beside a desktop's
//   panel (a handset-sized output), so its soft keys are always on screen;
// - a dialog that is a window of its own (one shown while no main window is;
//   the others are drawn inside it, ZInWindowDialogs) keeps the size it was
//   shown with: a compositor places it once, when it first maps (a kiosk
//   compositor centres it), and growing it to a size the compositor suggests
//   would push its soft keys off the output.
class ZWaylandWindows : public QObject
{
    Q_OBJECT
public:
    // Turns Qt's decorations off before the application object exists (the
    // platform reads the setting once), unless the user's environment chose;
    // returns argc, for the application's base class.
    static int &beforeApplication(int &argc);
    // Installs itself on the application when it runs on Wayland.
    static void installOn(ZApplication *app);
    static bool onWayland();

    // Puts window, the main window, in full screen or out of it on its output.
    static void fitToOutput(QWidget *window, bool fullScreenMode);
    // Keeps dialog's surface at size whatever size the compositor suggests.
    static void holdSize(QWidget *dialog, const QSize &size);
    // Once the program is through, as the application object goes: Qt 6.4's
    // platform can deadlock taking down its display (its event thread waits in
    // wl_display_read_events while the display waits for the thread; seen on a
    // loaded machine), so the process then ends with exitCode after a while.
    static void guardTeardown(int exitCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZWaylandWindows(ZApplication *app);

    ZApplication *m_app;
};
