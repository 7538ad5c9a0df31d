#include "WaylandDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString socketName = QStringLiteral("wayland-test");
}

WaylandDisplay::~WaylandDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

bool WaylandDisplay::available(QString *missing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
        *missing = QStringLiteral("weston");
        return false;
    }
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    if (platforms.entryList({QStringLiteral("libqwayland-*.so")}).isEmpty()) {
        *missing = QStringLiteral("Qt's wayland platform (qt6-wayland)");
        return false;
    }
    return true;
}

bool WaylandDisplay::start(const QString &shell, const QSize &size, const QString &xDisplay)
{
    if (!m_runtime.isValid()) {
        m_error = QStringLiteral("no runtime folder");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    if (!xDisplay.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), xDisplay);
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
    // The pixman renderer, so the compositor draws the clients' frames as a
    // desktop's does (the headless default draws nothing).
    // --debug lets a client (the screenshooter) read the output.
    QStringList args{xDisplay.isEmpty() ? QStringLiteral("--backend=headless-backend.so")
                                        : QStringLiteral("--backend=x11-backend.so"),
                     QStringLiteral("--use-pixman"),
                     QStringLiteral("--width=%1").arg(size.width()),
                     QStringLiteral("--height=%1").arg(size.height()),
                     QStringLiteral("--idle-time=0"),
                     QStringLiteral("--no-config"),
                     QStringLiteral("--debug"),
                     QStringLiteral("--socket=") + socketName,
                     QStringLiteral("--log=") + log};
    if (!shell.isEmpty())
        args << QStringLiteral("--shell=") + shell;
    m_server.start(QStringLiteral("weston"), args);
    if (!m_server.waitForStarted()) {
        m_error = QStringLiteral("weston did not start: ") + m_server.errorString();
        return false;
    }
    const QString socket = m_runtime.filePath(socketName);
    for (int i = 0; i < 100 && m_server.state() == QProcess::Running && !QFileInfo::exists(socket); ++i)
        QTest::qWait(50);
    if (m_server.state() != QProcess::Running || !QFileInfo::exists(socket)) {
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("weston did not come up: ") + QString::fromLocal8Bit(f.readAll().right(600))
            + QString::fromLocal8Bit(m_server.readAll().right(600));
        return false;
    }
    return true;
}

QProcessEnvironment WaylandDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // A headless Weston has no seat, and Qt 6.4's Wayland text input then
    // crashes drawing the cursor of a focused line edit; keys carry their text
    // without an input method anyway.
    env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("none"));
    // The headless compositor takes shared-memory buffers only; without this Qt
    // still loads Mesa's EGL for nothing (which leaks at exit, to the sanitizers);
    // "none" makes it warn once that there is no such integration, and use none.
    env.insert(QStringLiteral("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), QStringLiteral("none"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

QImage WaylandDisplay::screenshot() const
{
    // The screenshooter names its file after the time, in its working folder.
    QTemporaryDir folder(m_runtime.filePath(QStringLiteral("shot-XXXXXX")));
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(folder.path());
    shooter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return QImage();
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first()));
}
