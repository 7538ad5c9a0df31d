#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>

// A private Wayland compositor for whole-program tests: a headless Weston on
// its own runtime folder, so tests running side by side never share one and
// nothing of the user's session is touched. Programs get Qt's wayland platform.
// By default it is Weston's desktop shell on a 640 x 480 output of the headless
// backend, which has no seat (no keyboard). A shell that shows only what a seat
// can focus (the kiosk shell) needs one: the X backend on an X server gives it.
class WaylandDisplay
{
public:
    WaylandDisplay() = default;
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay &) = delete;
    WaylandDisplay &operator=(const WaylandDisplay &) = delete;

    // Whether Weston and Qt's wayland platform are installed; why not in missing.
    static bool available(QString *missing);

    // Starts the compositor with shell (a Weston shell module, empty for the
    // default) on an output of size, on the X server xDisplay when one is given;
    // true once it listens. On failure, error() says why.
    bool start(const QString &shell = QString(), const QSize &size = QSize(640, 480), const QString &xDisplay = QString());
    QString error() const { return m_error; }

    // What the output shows (weston-screenshooter); a null image when it fails.
    QImage screenshot() const;

    // The caller's environment, pointed at this compositor for a wayland program.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_error;
};
