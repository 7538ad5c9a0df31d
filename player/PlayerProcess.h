#pragma once

#include "ZChildWatcher.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>

class QSocketNotifier;

// The player child: started once with a pipe on its standard input and one on
// each of its standard output and standard error. What it prints is copied to the
// front-end's own streams (dropped where nobody reads them, DiagnosticOutput) and
// handed on for the status display. It is reaped on the GUI
// thread as soon as it ends, so no zombie stays behind while the front-end runs on.
class PlayerProcess : public QObject
{
    Q_OBJECT
public:
    explicit PlayerProcess(QObject *parent = nullptr, ZChildWatcher::Mode reaping = ZChildWatcher::Pidfd);
    ~PlayerProcess() override;

    // Creates the pipes (close-on-exec) and forks. The child gets the command
    // pipe as standard input and the output pipes as standard output and error, every other
    // descriptor from 3 on closed, HOME set to home, SIGTERM for when the
    // front-end dies, and runs path with args (no PATH search); if that fails it
    // ends with status 127 and startError() tells why. The parent sets playerPid (-1 when fork failed) and pipeFd, which does
    // not block, and ignores SIGPIPE from then on so that a write to a vanished
    // player fails instead of ending the front-end. False, with nothing started,
    // when no pipe could be created.
    bool start(const QByteArray &path, const QList<QByteArray> &args, const QByteArray &home);

    // SIGKILL to the player, unless there is none or it has already been reaped.
    void kill();

    // Waits for the player to end, at most until the deadline; true once it has.
    bool waitForEnd(QDeadlineTimer deadline);

    bool hasEnded() const;
    // errno of the failed fork or exec, 0 when the player started.
    int startError() const { return m_startError; }
    ZChildWatcher::Mode reapingMode() const;

signals:
    // Bytes the player wrote to its standard output, in order.
    void output(const QByteArray &bytes);
    // Bytes the player wrote to its standard error, in order.
    void errorOutput(const QByteArray &bytes);
    // The player ended with the wait status, after all of its output.
    void ended(int status);

private:
    // One of the player's output streams, read without blocking.
    struct Stream
    {
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
        int copyTo = -1; // the front-end's descriptor it is copied to
    };

    void playerEnded(int status);
    void watchStream(Stream &stream, int fd, int copyTo);
    void readStream(Stream &stream);
    void closeStream(Stream &stream);

    ZChildWatcher::Mode m_reaping;
    ZChildWatcher *m_watcher = nullptr;
    Stream m_output;
    Stream m_error;
    int m_startError = 0;
};
