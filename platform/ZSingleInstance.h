#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class ZLocalListener;
class ZLocalStream;

// One running instance of a program per program folder, so that two processes
// never share (and overwrite) one settings file. The first start takes a lock
// and listens on a local socket; a later start on the same folder sends the
// running one the application manager's raise message and should end at once.
//
// Both files live in the user's private folder (ZUserSocket::privateFolder), named
// after a hash of the program folder's canonical path: ezx-instance-<hash>.lock,
// ezx-instance-<hash>.sock. The lock is flock(2)ed, so a crashed instance never
// blocks the next start, and a start removes the files of instances that ended
// without tidying up (a lock nobody holds). With no private folder the guard says
// so on standard error and still holds the lock, on ".ezx-instance.lock" in the
// program folder; only the raise is lost.
//
// The raise message is a QCopChannel frame (see QCopChannel.h) on the channel
// "EZX/Application/<program name>" with the message "raise()" and no data; any
// other frame, and any peer of another user, is refused.
class ZSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit ZSingleInstance(const QString &programDir, QObject *parent = nullptr);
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
    enum Lock { Taken, Held, Failed };

    static QString basePath(const QString &folder, const QString &programDir);
    Lock takeLock();
    void clearStale(const QString &folder);
    void listen(const QString &name);
    void read(ZLocalStream *socket);
    static bool sendRaise(const QString &name);

    ZLocalListener *m_server = nullptr;
    QString m_lockPath;
    int m_lockFd = -1;
    bool m_first = true;
    bool m_raisedRunning = false;
};
