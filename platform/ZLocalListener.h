#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;
class ZLocalStream;

// A listening local socket for the user's own processes (see ZUserSocket), which
// no peer can wear out: a connection from another user is closed unread, at most
// MaxPeers connections are kept (later ones wait in the queue), a peer is hung up
// on IdleMs after it connected, and running out of descriptors only pauses
// accepting (QLocalServer closes its socket for good on any error of accept).
class ZLocalListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxPeers = 16;
    static constexpr int IdleMs = 3000;

    explicit ZLocalListener(QObject *parent = nullptr);
    // Removes the socket file, unless it is no longer the one made here.
    ~ZLocalListener() override;

    // Makes the socket at path (mode 0600); false when it exists or cannot be made.
    bool listen(const QString &path);
    bool isListening() const { return m_fd >= 0; }
    int peerCount() const { return m_peers; }

signals:
    // A peer of the user's own; the listener owns it and deletes it once it
    // disconnects or its time is up.
    void connected(ZLocalStream *peer);

private:
    void acceptAll();
    void adopt(int fd);
    void peerGone();

    int m_fd = -1;
    QString m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    int m_peers = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_resume;
};
