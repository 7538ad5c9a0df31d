#include "PlayerProcess.h"

#include "DiagnosticOutput.h"
#include "PlayerState.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
// The signals whose handlers the front-end may have set; the child puts them
// back to their defaults before it runs the player.
constexpr int handledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGCHLD};

// The child's environment: the front-end's own with HOME replaced. Built before
// the fork, since the child may only make async-signal-safe calls.
QList<QByteArray> childEnvironment(const QByteArray &home)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "HOME=", 5) != 0)
            env.append(*e);
    }
    env.append("HOME=" + home);
    return env;
}

std::vector<char *> pointers(QList<QByteArray> &strings)
{
    std::vector<char *> result;
    for (QByteArray &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// A close-on-exec pipe whose ends are above the three standard descriptors, so
// the child's dup2 onto 0 and 1 can never overwrite one of them.
bool highPipe(int fds[2])
{
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        if (fds[i] > 3)
            continue;
        const int moved = fcntl(fds[i], F_DUPFD_CLOEXEC, 4);
        ::close(fds[i]);
        fds[i] = moved;
    }
    if (fds[0] >= 0 && fds[1] >= 0)
        return true;
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0)
            ::close(fds[i]);
    }
    return false;
}

void closePipe(int fds[2])
{
    ::close(fds[0]);
    ::close(fds[1]);
}

// Every descriptor from `from` on except keep; close_range where the kernel has
// it, else one by one up to the descriptor limit.
void closeFrom(int from, int keep)
{
    if (close_range(from, keep - 1, 0) == 0 && close_range(keep + 1, ~0U, 0) == 0)
        return;
    rlimit limit{};
    const rlim_t top = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 65536;
    for (rlim_t fd = rlim_t(from); fd < top; ++fd) {
        if (int(fd) != keep)
            ::close(int(fd));
    }
}

[[noreturn]] void runChild(int commandRead, int outputWrite, int diagWrite, int errorWrite, const char *path, char *const argv[],
                           char *const envp[], const sigset_t &mask, pid_t frontEnd)
{
    for (int sig : handledSignals)
        signal(sig, SIG_DFL);
    // Should the front-end die without its quit sequence (SIGKILL, a crash), the
    // player is told to end too instead of playing on for nobody.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != frontEnd)
        _exit(127);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    dup2(commandRead, 0);
    dup2(outputWrite, 1);
    dup2(diagWrite, 2);
    // The error pipe is close-on-exec: it closes by itself when the player runs.
    closeFrom(3, errorWrite);
    execve(path, argv, envp);
    const int error = errno;
    const ssize_t written = ::write(errorWrite, &error, sizeof error);
    (void)written;
    _exit(127);
}
}

PlayerProcess::PlayerProcess(QObject *parent, ZChildWatcher::Mode reaping)
    : QObject(parent)
    , m_reaping(reaping)
{
}

PlayerProcess::~PlayerProcess()
{
    closeStream(m_output);
    closeStream(m_error);
}

bool PlayerProcess::start(const QByteArray &path, const QList<QByteArray> &args, const QByteArray &home)
{
    int command[2], output[2], diag[2], error[2];
    if (!highPipe(command))
        return false;
    if (!highPipe(output)) {
        closePipe(command);
        return false;
    }
    if (!highPipe(diag)) {
        closePipe(command);
        closePipe(output);
        return false;
    }
    if (!highPipe(error)) {
        closePipe(command);
        closePipe(output);
        closePipe(diag);
        return false;
    }

    QList<QByteArray> argStrings = args;
    QList<QByteArray> envStrings = childEnvironment(home);
    const std::vector<char *> argv = pointers(argStrings);
    const std::vector<char *> envp = pointers(envStrings);
    if (m_reaping == ZChildWatcher::SignalPipe)
        ZChildWatcher::installSignalPipe();

    // No handler of the front-end may run in the child between fork and exec.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t self = getpid();
    const pid_t pid = fork();
    const int forkError = errno;
    if (pid == 0)
        runChild(command[0], output[1], diag[1], error[1], path.constData(), argv.data(), envp.data(), previous, self);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    playerPid = pid;
    ::close(command[0]);
    ::close(output[1]);
    ::close(diag[1]);
    ::close(error[1]);
    if (pid > 0) {
        // Returns at the exec: the pipe closes with it, or carries errno.
        int startError = 0;
        ssize_t n;
        while ((n = ::read(error[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
        }
        m_startError = n == sizeof startError ? startError : 0;
    }
    ::close(error[0]);

    fcntl(command[1], F_SETFL, fcntl(command[1], F_GETFL) | O_NONBLOCK);
    pipeFd = command[1];
    signal(SIGPIPE, SIG_IGN);

    watchStream(m_output, output[0], STDOUT_FILENO);
    watchStream(m_error, diag[0], STDERR_FILENO);

    if (pid > 0) {
        m_watcher = new ZChildWatcher(pid, this, m_reaping);
        connect(m_watcher, &ZChildWatcher::ended, this, &PlayerProcess::playerEnded);
        // A player that ended at once was reaped in the constructor, before the
        // connection: it is told from the event loop like any other end.
        if (m_watcher->hasEnded())
            QMetaObject::invokeMethod(
                this, [this, status = m_watcher->status()] { playerEnded(status); }, Qt::QueuedConnection);
    } else {
        m_startError = forkError;
        QMetaObject::invokeMethod(
            this, [this] { playerEnded(W_EXITCODE(127, 0)); }, Qt::QueuedConnection);
    }
    return true;
}

void PlayerProcess::playerEnded(int status)
{
    // What the player wrote before it ended comes first.
    readStream(m_error);
    readStream(m_output);
    emit ended(status);
}

void PlayerProcess::watchStream(Stream &stream, int fd, int copyTo)
{
    stream.fd = fd;
    stream.copyTo = copyTo;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    stream.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(stream.notifier, &QSocketNotifier::activated, this, [this, &stream] { readStream(stream); });
}

void PlayerProcess::readStream(Stream &stream)
{
    if (stream.fd < 0)
        return;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(stream.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            closeStream(stream);
            return;
        }
        const QByteArray bytes(buf, n);
        // Passed on as if the player wrote to our streams itself, as far as
        // their readers take it.
        if (stream.copyTo == STDOUT_FILENO) {
            DiagnosticOutput::standardOutput().write(bytes);
            emit output(bytes);
        } else {
            DiagnosticOutput::standardError().write(bytes);
            emit errorOutput(bytes);
        }
    }
}

void PlayerProcess::closeStream(Stream &stream)
{
    if (stream.fd < 0)
        return;
    delete stream.notifier;
    stream.notifier = nullptr;
    ::close(stream.fd);
    stream.fd = -1;
}

void PlayerProcess::kill()
{
    if (m_watcher)
        m_watcher->kill(SIGKILL);
}

bool PlayerProcess::waitForEnd(QDeadlineTimer deadline)
{
    return !m_watcher || m_watcher->waitForEnd(deadline);
}

bool PlayerProcess::hasEnded() const
{
    return !m_watcher || m_watcher->hasEnded();
}

ZChildWatcher::Mode PlayerProcess::reapingMode() const
{
    return m_watcher ? m_watcher->mode() : m_reaping;
}
