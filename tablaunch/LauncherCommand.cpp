#include "LauncherCommand.h"

#include "TabLaunchBuild.h"

#include "ZChildWatcher.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>

#include <csignal>

#include <spawn.h>

extern char **environ;

namespace {
// Drops every input event while it is installed on the application.
class InputDropper : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// The shell on line, as system() starts it: "sh -c line", with SIGINT and
// SIGQUIT back to their defaults in the child. 0 when it could not be started.
pid_t startShell(const QByteArray &line)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    char sh[] = "sh", dashC[] = "-c";
    QByteArray command = line;
    char *argv[] = {sh, dashC, command.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return failed ? 0 : pid;
}

// The program folder is a path, not part of the command: quoted, the shell takes
// it literally whatever characters the folder's name holds.
QByteArray shellQuoted(const QString &path)
{
    QByteArray bytes = QFile::encodeName(path);
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}
}

bool LauncherCommand::isQuit(const QString &command)
{
    return command == QLatin1String("quit");
}

QByteArray LauncherCommand::shellLine(const QString &command, const QString &programDir)
{
    if (TabLaunchBuild::navMenus && command.startsWith(QLatin1Char('!')))
        return command.mid(1).toLatin1();
    return shellQuoted(programDir) + '/' + command.toLatin1();
}

void LauncherCommand::run(const QString &command, const QString &programDir)
{
    if (isQuit(command)) {
        QApplication::quit();
        return;
    }
    const pid_t shell = startShell(shellLine(command, programDir));
    if (shell <= 0)
        return;
    ZChildWatcher watcher(shell);
    if (watcher.hasEnded())
        return;
    InputDropper dropper;
    qApp->installEventFilter(&dropper);
    QEventLoop loop;
    QObject::connect(&watcher, &ZChildWatcher::ended, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeEventFilter(&dropper);
}
