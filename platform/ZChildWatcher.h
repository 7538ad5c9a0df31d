#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <sys/types.h>

class QSocketNotifier;

// Learns on the GUI thread that a child process has ended, and reaps it, with no
// signal handler that reads shared state: a pidfd (pidfd_open) becomes readable
// when the child ends. Where the kernel has no pidfd, a SIGCHLD handler that only
// writes a byte into a self-pipe wakes the watcher instead. Until the child is
// reaped its process id cannot be reused, so kill() never hits a stranger.
class ZChildWatcher : public QObject
{
    Q_OBJECT
public:
    enum Mode { Pidfd, SignalPipe };

    // Watches pid, a child of this process. preferred = SignalPipe skips the
    // pidfd (for tests of the fallback).
    explicit ZChildWatcher(pid_t pid, QObject *parent = nullptr, Mode preferred = Pidfd);
    ~ZChildWatcher() override;

    pid_t pid() const { return m_pid; }
    Mode mode() const { return m_mode; }
    bool hasEnded() const { return m_ended; }
    // The wait status (see waitpid) once the child has ended.
    int status() const { return m_status; }

    // Blocks until the child has ended or the deadline has passed; true when it
    // has ended. ended() is emitted on the way, as from the event loop.
    bool waitForEnd(QDeadlineTimer deadline);

    // Sends sig unless the child has already been reaped.
    void kill(int sig);

    // Installs the SIGCHLD handler of the fallback; the first watcher in that
    // mode does it, callers that fork may do it earlier.
    static void installSignalPipe();

signals:
    void ended(int status);

private:
    void reap();

    pid_t m_pid;
    Mode m_mode = Pidfd;
    int m_pidfd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_ended = false;
    int m_status = 0;
};
