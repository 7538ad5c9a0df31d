/*
 * Moves bytes between a non-blocking socket and two buffers: onReadable fills m_in for the reader,
 * while write and onWritable drain m_out. The write notifier is on only while m_out holds bytes,
 * since an idle socket is nearly always writable and would keep the event loop spinning. An open
 * stream that fails, ends or is closed goes through hangUp, which drops unsent bytes and sets m_fd
 * to -1, the mark of a closed stream. Bytes already received can still be read after that.
 */
#include "ZLocalStream.h"

#include "ZSocketAddress.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The most one recv takes, on the stack; filling an empty buffer to MaxBuffered needs at least 16
// rounds (1048576 / 65536).
constexpr qsizetype ChunkBytes = 64 * 1024;
// How long a connect rests while the listener's queue is full.
constexpr int QueueFullRetryMs = 5;

// Waits for events on fd until the deadline; false on time-out or error.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p = {fd, events, 0};
        // An endless deadline reports -1, which poll takes as no limit; an expired one gives 0, a
        // mere check. The cap keeps long waits within int.
        const int n = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 1 << 30)));
        // Also true when poll reports an error or hang-up: the caller learns of it from its next
        // call on fd.
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

bool connectWithin(int fd, const ZSocketAddress &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::connect(fd, address.address(), address.size()) == 0 || errno == EISCONN)
            return true;
        if (errno == EAGAIN) {
            // The listener's queue is full: it may drain.
            if (deadline.hasExpired())
                return false;
            // The socket is not connecting yet, so there is no event to poll for; the calling
            // thread sleeps and tries again.
            QThread::msleep(QueueFullRetryMs);
            continue;
        }
        if (errno != EINPROGRESS && errno != EINTR && errno != EALREADY)
            return false;
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        // Writable only means the attempt is over; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
}
} // namespace

ZLocalStream::ZLocalStream(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_reader = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_reader, &QSocketNotifier::activated, this, &ZLocalStream::onReadable);
    m_writer = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, this);
    // Nothing to send yet; updateWriteNotifier turns it on when a write leaves a rest.
    m_writer->setEnabled(false);
    connect(m_writer, &QSocketNotifier::activated, this, &ZLocalStream::onWritable);
}

ZLocalStream::~ZLocalStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<ZLocalStream> ZLocalStream::connectTo(const QString &path, int timeoutMs)
{
    const ZSocketAddress address(QFile::encodeName(path));
    if (!address.isValid())
        return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    if (!connectWithin(fd, address, QDeadlineTimer(timeoutMs))) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<ZLocalStream>(fd);
}

QByteArray ZLocalStream::read(qsizetype size)
{
    const QByteArray taken = m_in.left(size);
    m_in.remove(0, taken.size());
    // Room again for what the peer sends.
    if (m_reader && !m_reader->isEnabled() && m_in.size() < MaxBuffered)
        m_reader->setEnabled(true);
    return taken;
}

QByteArray ZLocalStream::readLine()
{
    // With "ab\ncd" buffered, end is 2, so read(3) takes "ab\n" and leaves "cd".
    const qsizetype end = m_in.indexOf('\n');
    return end < 0 ? QByteArray() : read(end + 1);
}

void ZLocalStream::write(const QByteArray &bytes)
{
    if (m_fd < 0 || m_closing)
        return;
    // New bytes queue behind any unsent ones, which keeps their order, and as much as the socket
    // takes is sent at once.
    m_out += bytes;
    if (!flushSome()) {
        hangUp();
        return;
    }
    updateWriteNotifier();
}

bool ZLocalStream::waitForBytesWritten(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_fd >= 0 && !m_out.isEmpty()) {
        if (!flushSome()) {
            hangUp();
            return false;
        }
        // On a time-out the rest stays in m_out and the write notifier goes on sending it from the
        // event loop.
        if (!m_out.isEmpty() && !waitFor(m_fd, POLLOUT, deadline))
            return false;
    }
    // hangUp empties m_out as well, so an empty buffer alone does not prove that the bytes went
    // out.
    if (m_fd < 0)
        return false;
    if (m_closing)
        hangUp();
    else
        updateWriteNotifier();
    return true;
}

void ZLocalStream::closeWhenWritten()
{
    m_closing = true;
    if (m_out.isEmpty())
        hangUp();
}

void ZLocalStream::abort()
{
    hangUp();
}

ZLocalStream::Fill ZLocalStream::fill()
{
    Fill result = Nothing;
    while (m_in.size() < MaxBuffered) {
        char chunk[ChunkBytes];
        // Asking for no more than the free room keeps m_in within MaxBuffered: with 1040000 bytes
        // held, at most 8576 are read.
        const ssize_t n = ::recv(m_fd, chunk, size_t(qMin(ChunkBytes, MaxBuffered - m_in.size())), MSG_DONTWAIT);
        if (n > 0) {
            m_in.append(chunk, n);
            result = Filled;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return result;
        // The peer's end (0) and a real error count alike. They are noted in m_ended rather than
        // returned, so onReadable can announce the last bytes before it hangs up.
        m_ended = true;
        return result;
    }
    // Full: the socket rests until the reader takes some.
    m_reader->setEnabled(false);
    return result;
}

bool ZLocalStream::flushSome()
{
    while (!m_out.isEmpty()) {
        const ssize_t n = ::send(m_fd, m_out.constData(), size_t(m_out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full socket is no failure: the rest waits in m_out. False means the connection is
        // broken and the caller must hang up.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

void ZLocalStream::onReadable()
{
    const Fill got = fill();
    // A slot of readyRead may delete this stream, after which m_ended must not be touched.
    QPointer<ZLocalStream> alive(this);
    if (got == Filled)
        emit readyRead();
    if (alive && m_ended)
        hangUp();
}

void ZLocalStream::onWritable()
{
    if (!flushSome()) {
        hangUp();
        return;
    }
    // The close that closeWhenWritten put off happens once the last byte is out.
    if (m_out.isEmpty() && m_closing)
        hangUp();
    else
        updateWriteNotifier();
}

void ZLocalStream::updateWriteNotifier()
{
    if (m_writer)
        m_writer->setEnabled(!m_out.isEmpty());
}

void ZLocalStream::hangUp()
{
    if (m_fd < 0)
        return;
    // This may run inside a notifier's own signal: they go at the next turn,
    // disabled at once, as the descriptor's number may soon be another's.
    for (QSocketNotifier *notifier : {m_reader, m_writer}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    // Nulled so that a later read or updateWriteNotifier leaves the dying notifiers alone.
    m_reader = m_writer = nullptr;
    ::close(m_fd);
    m_fd = -1;
    m_out.clear();
    // Comes last, with the state settled: slots see a closed stream, and no caller here touches a
    // member after hangUp.
    emit disconnected();
}
