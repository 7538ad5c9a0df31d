#include "LauncherCommand.h"

#include "LauncherTexts.h"
#include "TabLaunchBuild.h"

#include "ZChildWatcher.h"
#include "ZExitHook.h"
#include "ZInWindowDialogs.h"
#include "ZMessageDlg.h"
#include "ZSystemTexts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
// The most a single argument (the shell's command line) may hold, its final
// zero byte included: Linux's MAX_ARG_STRLEN, 32 pages.
constexpr qsizetype maxArgument = 32 * 4096;

// Drops every input event while it is installed on the application, but for
// the windows of a question it asks itself; the right soft key (Escape) calls
// stopKey.
class InputDropper : public QObject
{
public:
    explicit InputDropper(std::function<void()> stopKey)
        : m_stopKey(std::move(stopKey))
    {
    }

    QPointer<QWidget> question;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (question && widget && ZInWindowDialogs::screenOf(widget) == question)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !question)
                QTimer::singleShot(0, this, m_stopKey);
            return true;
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

private:
    std::function<void()> m_stopKey;
};

// SIGTERM, SIGHUP and SIGINT while a command runs: the handler only writes the
// signal into a self-pipe that the event loop reads.
int signalPipe[2] = {-1, -1};
constexpr int endSignals[] = {SIGTERM, SIGHUP, SIGINT};

void caughtSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    const ssize_t n = ::write(signalPipe[1], &byte, 1);
    (void)n;
    errno = saved;
}

// The end signals caught for as long as it lives. It comes before the shell
// starts, so that a signal sent meanwhile still ends the command rather than
// the launcher alone; when it goes, the earlier handlers come back and the
// launcher ends by the first signal caught.
class EndSignals
{
public:
    EndSignals()
    {
        if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            signalPipe[0] = signalPipe[1] = -1;
        if (signalPipe[0] < 0)
            return;
        struct sigaction action = {};
        action.sa_handler = caughtSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            sigaction(endSignals[i], &action, &m_previous[i]);
    }
    ~EndSignals()
    {
        if (signalPipe[0] < 0)
            return;
        for (int i = 0; i < 3; ++i)
            sigaction(endSignals[i], &m_previous[i], nullptr);
        take();
        if (m_caught != 0) {
            signal(m_caught, SIG_DFL);
            raise(m_caught);
        }
    }
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

    // The pipe the event loop watches; -1 when there is none.
    static int pipe() { return signalPipe[0]; }

    // Empties the pipe; true when a signal was in it.
    bool take()
    {
        bool any = false;
        unsigned char sig = 0;
        while (::read(signalPipe[0], &sig, 1) == 1) {
            any = true;
            if (m_caught == 0)
                m_caught = sig;
        }
        return any;
    }

private:
    int m_caught = 0;
    struct sigaction m_previous[3] = {};
};

// The shell on line, as system() starts it ("sh -c line", SIGINT and SIGQUIT
// back to their defaults), in a process group of its own so that the command
// and whatever it starts can be stopped together. 0 and errno set when it could
// not be started.
pid_t startShell(const QByteArray &line)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    for (int sig : endSignals)
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    char sh[] = "sh", dashC[] = "-c";
    QByteArray command = line;
    char *argv[] = {sh, dashC, command.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    errno = failed;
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

QString tooLong(qsizetype bytes)
{
    return LauncherTexts::text(IDS_COMMAND_TOO_LONG)
        .arg(bytes)
        .arg(maxArgument - 1);
}

// Ends the command's process group when the display goes: the toolkit then ends
// the launcher at once, and the command would run on without it.
void endGroupAtExit(pid_t group)
{
    ::kill(-group, SIGTERM);
    const QDeadlineTimer deadline(LauncherCommand::stopGraceMs);
    while (!deadline.hasExpired() && ::kill(-group, 0) == 0 && waitpid(group, nullptr, WNOHANG) == 0)
        usleep(20000);
    ::kill(-group, SIGKILL);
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

QString LauncherCommand::run(const QString &command, const QString &programDir, const QString &shownAs)
{
    if (isQuit(command)) {
        QApplication::quit();
        return {};
    }
    const QByteArray line = shellLine(command, programDir);
    if (line.size() >= maxArgument)
        return tooLong(line.size());
    EndSignals caught;
    const pid_t shell = startShell(line);
    if (shell <= 0) {
        const int error = errno;
        return error == E2BIG ? tooLong(line.size())
                              : LauncherTexts::text(IDS_COMMAND_NOT_RUN).arg(ZSystemTexts::error(error));
    }
    ZChildWatcher watcher(shell);
    if (watcher.hasEnded())
        return {};

    QTimer kill;
    kill.setSingleShot(true);
    kill.setInterval(stopGraceMs);
    QObject::connect(&kill, &QTimer::timeout, &watcher, [shell] { ::kill(-shell, SIGKILL); });
    auto stop = [&kill, shell] {
        if (kill.isActive())
            return;
        ::kill(-shell, SIGTERM);
        kill.start();
    };

    InputDropper dropper([&dropper, &watcher, &stop, &shownAs] {
        ZMessageDlg question(LauncherTexts::text(IDS_STOP), LauncherTexts::text(IDS_STOP_Q).arg(shownAs), ZMessageDlg::TypeConfirm);
        dropper.question = &question;
        // The command may end by itself while the question waits.
        const QMetaObject::Connection gone = QObject::connect(&watcher, &ZChildWatcher::ended, &question, [&question] { question.done(0); });
        const bool yes = question.exec() == 1;
        QObject::disconnect(gone);
        if (yes && !watcher.hasEnded())
            stop();
    });
    qApp->installEventFilter(&dropper);

    if (EndSignals::pipe() >= 0) {
        auto *notifier = new QSocketNotifier(EndSignals::pipe(), QSocketNotifier::Read, &watcher);
        QObject::connect(notifier, &QSocketNotifier::activated, &watcher, [&caught, &stop] {
            if (caught.take())
                stop();
        });
    }
    ZExitHook::arm([shell] { endGroupAtExit(shell); });

    QEventLoop loop;
    QObject::connect(&watcher, &ZChildWatcher::ended, &loop, &QEventLoop::quit);
    if (!watcher.hasEnded())
        loop.exec();
    if (kill.isActive()) {
        // Stopped: what the shell started gets the rest of the grace to end,
        // then goes too.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &kill, shell] {
            if (!kill.isActive() || ::kill(-shell, 0) != 0)
                loop.quit();
        });
        poll.start(20);
        loop.exec();
        ::kill(-shell, SIGKILL);
    }

    ZExitHook::disarm();
    qApp->removeEventFilter(&dropper);
    return {};
}
