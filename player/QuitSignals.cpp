/*
 * Carries signals from the handler to the event loop through a pipe: the handler writes the number
 * as one byte, and a socket notifier wakes readPipe to emit it. The pipe's ends are shared by the
 * whole file because a signal handler gets no object to work on.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};
int pipeRead = -1;
int pipeWrite = -1;

void caughtSignal(int sig)
{
    // The write may change errno while the interrupted code is about to read it.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    const ssize_t written = ::write(pipeWrite, &byte, 1);
    (void)written;
    errno = savedErrno;
}
}

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    int fds[2];
    // Non-blocking at both ends: a full pipe cannot hang the handler, and readPipe stops when the
    // pipe is empty. Close-on-exec keeps it out of programs started later. If this fails, the
    // signals keep their former handling.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    m_notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = caughtSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : quitSignals)
        sigaction(sig, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (pipeRead < 0)
        return;
    // The handlers go before the pipe is closed, or a late signal would write to a closed or
    // reused descriptor.
    for (int sig : quitSignals)
        signal(sig, SIG_DFL);
    ::close(pipeRead);
    ::close(pipeWrite);
    pipeRead = pipeWrite = -1;
}

void QuitSignals::readPipe()
{
    unsigned char sigs[16];
    ssize_t n;
    while ((n = ::read(pipeRead, sigs, sizeof sigs)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (m_caught == 0)
                m_caught = sigs[i];
            emit received(sigs[i]);
        }
    }
}
