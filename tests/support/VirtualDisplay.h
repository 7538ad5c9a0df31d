#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStringList>

// A private X server (Xvfb) for whole-program tests, driven with xdotool. Xvfb
// picks a free display number itself, so tests running side by side never share
// or steal one another's server.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Whether Xvfb and xdotool are installed.
    static bool available();

    // Starts the server with a screen of size; true once it accepts clients.
    bool start(const QSize &size = QSize(640, 480));

    // ":N", empty before a successful start().
    QString display() const { return m_display; }

    // The caller's environment, pointed at this display for an xcb program.
    QProcessEnvironment environment() const;

    // Runs xdotool on this display and returns its trimmed output.
    QString xdotool(const QStringList &args) const;

    // Presses and lets go the key xdotool calls name, holding it down for holdMs
    // when given, then gives the program settleMs to take it.
    void key(const QString &name, int holdMs = 0, int settleMs = 60) const;

    // The ids of the windows process pid shows on this display, bottom first:
    // its own top-level windows (or, for a program drawing into another's
    // window, its outermost ones there), never the native child windows inside them.
    QStringList windowsOf(qint64 pid) const;

    // Where window lies on the screen, without a window manager's frame
    // (xdotool counts a frame's offset twice); empty when it is gone.
    QRect geometryOf(const QString &window) const;

    // The first window program shows, waiting up to ten seconds while it runs;
    // empty when none came.
    QString waitForWindow(const QProcess &program) const;

    // The windows of program once there are count of them (main first) and
    // the top one has the keyboard focus, trying tries times 25 ms; empty when
    // that never came. The focus is waited for, never given.
    QStringList focusedWindows(const QProcess &program, const QString &main, int count, int tries) const;

private:
    QProcess m_server;
    QString m_display;
};
