#include "DiagnosticOutput.h"

#include <cerrno>

#include <limits.h>
#include <poll.h>
#include <unistd.h>

DiagnosticOutput::DiagnosticOutput(int fd)
    : m_fd(fd)
{
}

DiagnosticOutput &DiagnosticOutput::standardOutput()
{
    static DiagnosticOutput out(STDOUT_FILENO);
    return out;
}

DiagnosticOutput &DiagnosticOutput::standardError()
{
    static DiagnosticOutput err(STDERR_FILENO);
    return err;
}

void DiagnosticOutput::write(const QByteArray &bytes)
{
    // The descriptor is shared with the parent (a terminal, a shell's pipe), so
    // it is not switched to non-blocking; instead each write is at most
    // PIPE_BUF bytes and only made when poll says the stream takes it, which
    // for a pipe means a free buffer of that size.
    qsizetype done = 0;
    while (done < bytes.size()) {
        pollfd p{m_fd, POLLOUT, 0};
        int ready;
        while ((ready = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
        }
        if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            break;
        const size_t chunk = size_t(qMin<qsizetype>(bytes.size() - done, PIPE_BUF));
        const ssize_t n = ::write(m_fd, bytes.constData() + done, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    m_dropped += bytes.size() - done;
}

void DiagnosticOutput::reportDropped()
{
    const qint64 lost = standardOutput().dropped();
    if (lost > 0)
        standardError().write("vantor: " + QByteArray::number(lost)
                              + " bytes of standard output were dropped: nobody was reading it.\n");
}
