/*
 * Feeds command lines to the descriptor in pipeFd and keeps in one byte queue whatever the pipe
 * refuses. send() tries a direct write first; a remainder turns on a write notifier and the stall
 * timer, and drain() then empties the queue from the event loop. flush() does that work with
 * poll() instead, for a caller that must wait. The descriptor has to be non-blocking, since only
 * then does a full pipe answer EAGAIN.
 */
#include "CommandPipe.h"

#include "PlayerState.h"

#include <QSocketNotifier>

#include <cerrno>

#include <poll.h>
#include <unistd.h>

CommandPipe::CommandPipe(QObject *parent)
    : QObject(parent)
{
    m_stuck.setSingleShot(true);
    m_stuck.setInterval(stuckMs);
    connect(&m_stuck, &QTimer::timeout, this, &CommandPipe::lost);
}

bool CommandPipe::send(const QByteArray &line)
{
    if (pipeFd < 0)
        return false;
    // Bytes already wait, perhaps the tail of a command cut short, so the line must go behind
    // them. With 4090 bytes queued, 6 more are taken and 7 are refused.
    if (!m_queue.isEmpty()) {
        if (pipeFd != m_fd || m_queue.size() + line.size() > maxQueued)
            return false;
        m_queue += line;
        return true;
    }
    m_fd = pipeFd;
    m_queue = line;
    if (!writeQueued()) {
        m_queue.clear();
        return false;
    }
    if (!m_queue.isEmpty()) {
        watch(true);
        m_stuck.start();
    }
    return true;
}

bool CommandPipe::writeQueued()
{
    while (!m_queue.isEmpty()) {
        const ssize_t n = ::write(m_fd, m_queue.constData(), size_t(m_queue.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN;
        // A write may take only part of the queue; the rest stays in front for the next round.
        m_queue.remove(0, n);
    }
    return true;
}

void CommandPipe::drain()
{
    const qsizetype before = m_queue.size();
    if (!writeQueued()) {
        m_queue.clear();
        watch(false);
        m_stuck.stop();
        emit lost();
        return;
    }
    if (m_queue.isEmpty()) {
        watch(false);
        m_stuck.stop();
    } else if (m_queue.size() < before) {
        m_stuck.start(); // it reads again: the stall begins anew
    }
}

void CommandPipe::watch(bool on)
{
    // A notifier is bound to one descriptor for life, so another pipe needs a new one.
    if (on && (!m_notifier || m_notifier->socket() != m_fd)) {
        delete m_notifier;
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CommandPipe::drain);
    }
    if (m_notifier)
        m_notifier->setEnabled(on);
}

bool CommandPipe::flush(QDeadlineTimer deadline)
{
    while (!m_queue.isEmpty() && !deadline.hasExpired()) {
        pollfd p{m_fd, POLLOUT, 0};
        const qint64 left = deadline.isForever() ? -1 : deadline.remainingTime();
        if (::poll(&p, 1, int(qMin<qint64>(left < 0 ? 1000 : left, 1000))) > 0 && !writeQueued())
            m_queue.clear();
    }
    if (m_queue.isEmpty()) {
        watch(false);
        m_stuck.stop();
    }
    return m_queue.isEmpty();
}

void CommandPipe::reset()
{
    m_queue.clear();
    m_stuck.stop();
    delete m_notifier;
    m_notifier = nullptr;
    m_fd = -1;
}
