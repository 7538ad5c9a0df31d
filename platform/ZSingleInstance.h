#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running instance of a program per program folder, so that two processes
// never share (and overwrite) one settings file. The first start takes a lock
// and listens on a local socket; a later start on the same folder sends the
// running one the application manager's raise message and should end at once.
//
// Both files live in a folder only the user can enter: $XDG_RUNTIME_DIR, else
// "ezx-<uid>" in the temporary folder (made with mode 0700; used only when it is
// the user's own and private). They are named after a hash of the program
// folder's canonical path: ezx-instance-<hash>.lock, ezx-instance-<hash>.sock.
// The lock is flock(2)ed, so a crashed instance never blocks the next start.
//
// The raise message is a QCopChannel frame (see QCopChannel.h) on the channel
// "EZX/Application/<program name>" with the message "raise()" and no data; any
// other frame, and any peer of another user, is refused.
class ZSingleInstance : public QObject
{
    Q_OBJECT
public:
    ZSingleInstance(const QString &programDir, QObject *parent = nullptr);
    ~ZSingleInstance() override;

    // False when another instance runs on the folder: it has been asked to come
    // to the front (raisedRunning() tells whether it took the message).
    bool isFirst() const { return m_first; }
    bool raisedRunning() const { return m_raisedRunning; }

    // The socket of the instance on programDir, and the frame that raises the
    // program of that name.
    static QString socketName(const QString &programDir);
    static QByteArray raiseFrame(const QString &program);

signals:
    // The application manager (or a second start) asks for the window.
    void raiseRequested();

private:
    static QString basePath(const QString &programDir);
    void listen(const QString &name);
    void accept();
    void read(QLocalSocket *socket);
    static bool sendRaise(const QString &name);

    QLocalServer *m_server = nullptr;
    int m_lockFd = -1;
    bool m_first = true;
    bool m_raisedRunning = false;
};
