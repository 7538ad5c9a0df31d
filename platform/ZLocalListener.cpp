/*
 * Accepts connections on a local socket and turns those from the user's own processes into
 * ZLocalStream children. The notifier drives acceptAll, which hands a new descriptor to adopt; the
 * end of a stream comes back through peerGone. The peer count and the m_resume timer together
 * decide when the notifier is on, so a full count or a lack of descriptors stops accepting while
 * the socket stays open. Once listen has succeeded, a further call returns false.
 */
#include "ZLocalListener.h"

#include "ZUserSocket.h"

#include "ZLocalStream.h"
#include "ZSocketAddress.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int Backlog = 64;
// How long accepting rests when the process is out of descriptors.
constexpr int ResumeMs = 200;
}

ZLocalListener::ZLocalListener(QObject *parent)
    : QObject(parent)
{
    m_resume.setSingleShot(true);
    m_resume.setInterval(ResumeMs);
    connect(&m_resume, &QTimer::timeout, this, [this] {
        if (m_notifier && m_peers < MaxPeers)
            m_notifier->setEnabled(true);
    });
}

ZLocalListener::~ZLocalListener()
{
    if (m_fd < 0)
        return;
    struct stat st;
    const QByteArray path = QFile::encodeName(m_path);
    // Another process may have put its own socket at the path since; device and inode tell the two
    // apart.
    if (::lstat(path.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(path.constData());
    ::close(m_fd);
}

bool ZLocalListener::listen(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const ZSocketAddress address(bytes);
    if (m_fd >= 0 || !address.isValid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    struct stat st;
    // The mode is set before listen, so nobody can connect while the file still has the default
    // permissions. lstat notes the identity the destructor compares.
    if (::bind(fd, address.address(), address.size()) != 0
        || ::chmod(bytes.constData(), 0600) != 0 || ::lstat(bytes.constData(), &st) != 0 || ::listen(fd, Backlog) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ZLocalListener::acceptAll);
    return true;
}

void ZLocalListener::acceptAll()
{
    while (m_peers < MaxPeers) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            adopt(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The queued connection stays readable: without a pause this would spin.
            m_notifier->setEnabled(false);
            m_resume.start();
        }
        // An empty queue (EAGAIN) ends here too, with the notifier left on for the next
        // connection.
        return;
    }
    // Connections still queued keep the socket readable and would wake this without end; peerGone
    // turns the notifier on again.
    m_notifier->setEnabled(false);
}

void ZLocalListener::adopt(int fd)
{
    if (!ZUserSocket::peerIsUs(fd)) {
        ::close(fd);
        return;
    }
    auto *peer = new ZLocalStream(fd, this);
    ++m_peers;
    // The count falls when the stream is destroyed, which is a little after it disconnects.
    connect(peer, &QObject::destroyed, this, &ZLocalListener::peerGone);
    connect(peer, &ZLocalStream::disconnected, peer, &QObject::deleteLater);
    QTimer::singleShot(IdleMs, peer, [peer] {
        peer->abort();
        peer->deleteLater();
    });
    // Emitted last: a slot that aborts the peer at once finds the counting and deletion already
    // wired.
    emit connected(peer);
}

void ZLocalListener::peerGone()
{
    --m_peers;
    // A running pause is not cut short; its timer enables the notifier itself.
    if (m_notifier && m_peers < MaxPeers && !m_resume.isActive())
        m_notifier->setEnabled(true);
}
