#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Writes slave commands into pipeFd without ever blocking the window. What the
// pipe cannot take at once waits in a queue, written as soon as the player reads
// again. A player that takes nothing while commands wait for stuckMs, or lets the
// queue grow past maxQueued bytes, is given up: lost() is emitted.
class CommandPipe : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxQueued = 4096;
    static constexpr int stuckMs = 3000;

    explicit CommandPipe(QObject *parent = nullptr);

    // Sends line; false when the player has gone (no pipe, a write error) or the
    // queue has no room left for it. A queued line is sent later, in order.
    bool send(const QByteArray &line);

    // Waits, at most until the deadline, for the queue to be written; true when
    // nothing waits any more.
    bool flush(QDeadlineTimer deadline);

    qsizetype queued() const { return m_queue.size(); }

    // Drops what waits for a player that has gone, before the next one starts.
    void reset();

signals:
    // The player stopped reading, or its pipe failed while commands waited.
    void lost();

private:
    // Writes what the pipe takes now; false on an error other than a full pipe.
    bool writeQueued();
    void drain();
    void watch(bool on);

    QByteArray m_queue;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_stuck;
};
