#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// A private Wayland compositor for whole-program tests: a headless Weston on
// its own runtime folder, so tests running side by side never share one and
// nothing of the user's session is touched. Programs get Qt's wayland platform.
class WaylandDisplay
{
public:
    WaylandDisplay() = default;
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay &) = delete;
    WaylandDisplay &operator=(const WaylandDisplay &) = delete;

    // Whether Weston and Qt's wayland platform are installed; why not in missing.
    static bool available(QString *missing);

    // Starts the compositor; true once it listens. On failure, error() says why.
    bool start();
    QString error() const { return m_error; }

    // The caller's environment, pointed at this compositor for a wayland program.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_error;
};
