#include "ZChildWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
int wakeRead = -1;
int wakeWrite = -1;
struct sigaction previousChildAction;

// Runs on whatever thread the kernel picks: one write, nothing shared read.
void childSignalled(int sig, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const char byte = 0;
    const ssize_t written = ::write(wakeWrite, &byte, 1); // a full pipe already wakes the reader
    (void)written;
    if (previousChildAction.sa_flags & SA_SIGINFO) {
        if (previousChildAction.sa_sigaction)
            previousChildAction.sa_sigaction(sig, info, context);
    } else if (previousChildAction.sa_handler != SIG_DFL && previousChildAction.sa_handler != SIG_IGN) {
        previousChildAction.sa_handler(sig);
    }
    errno = savedErrno;
}

// The one notifier on the self-pipe: it empties the pipe, then every watcher
// connected to it looks at its own child.
QSocketNotifier *wakeNotifier()
{
    static QSocketNotifier *notifier = [] {
        auto *n = new QSocketNotifier(wakeRead, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(n, &QSocketNotifier::activated, n, [] {
            char buf[64];
            while (::read(wakeRead, buf, sizeof buf) > 0) {
            }
        });
        return n;
    }();
    return notifier;
}

int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}
}

void ZChildWatcher::installSignalPipe()
{
    if (wakeRead >= 0)
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeRead = fds[0];
    wakeWrite = fds[1];
    struct sigaction action = {};
    action.sa_sigaction = childSignalled;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, &previousChildAction);
}

ZChildWatcher::ZChildWatcher(pid_t pid, QObject *parent, Mode preferred)
    : QObject(parent)
    , m_pid(pid)
{
    if (preferred == Pidfd)
        m_pidfd = openPidfd(pid);
    if (m_pidfd >= 0) {
        m_notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ZChildWatcher::reap);
    } else {
        m_mode = SignalPipe;
        installSignalPipe();
        if (wakeRead >= 0)
            connect(wakeNotifier(), &QSocketNotifier::activated, this, &ZChildWatcher::reap);
    }
    // A child that ended before the watch began sends no further wake-up.
    reap();
}

ZChildWatcher::~ZChildWatcher()
{
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

void ZChildWatcher::reap()
{
    if (m_ended)
        return;
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR))
        return;
    // r < 0 (ECHILD): nothing left to reap, the child is gone all the same.
    m_ended = true;
    m_status = r == m_pid ? status : 0;
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_mode == SignalPipe && wakeRead >= 0)
        disconnect(wakeNotifier(), nullptr, this, nullptr);
    emit ended(m_status);
}

bool ZChildWatcher::waitForEnd(QDeadlineTimer deadline)
{
    for (reap(); !m_ended; reap()) {
        if (deadline.hasExpired())
            return false;
        const int left = int(deadline.isForever() ? 1000 : qMin<qint64>(deadline.remainingTime(), 1000));
        if (m_pidfd >= 0) {
            pollfd p{m_pidfd, POLLIN, 0};
            ::poll(&p, 1, left);
        } else {
            // The self-pipe's byte belongs to every watcher, so it is not taken here.
            QThread::msleep(qMin(left, 5));
        }
    }
    return true;
}

void ZChildWatcher::kill(int sig)
{
    reap();
    if (!m_ended)
        ::kill(m_pid, sig);
}
