/*
 * Lets one process claim a program folder and lets later starts raise it. The constructor runs the
 * whole sequence: it picks the paths, tries the lock and, when another process holds it, sends the
 * raise frame, with one more try at the lock if that fails. A start that takes the lock and has a
 * private folder goes on to clear stale files and listen. From then on a connection is read once a
 * whole frame is there, and a matching frame emits raiseRequested().
 */
#include "ZSingleInstance.h"

#include "QCopChannel.h"
#include "ZLocalListener.h"
#include "ZLocalStream.h"
#include "ZUserSocket.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The running instance may be between taking its lock and listening.
constexpr int AnswerTimeoutMs = 3000;
constexpr int RetryMs = 20;
const QString LockSuffix = QStringLiteral(".lock");
const QString SocketSuffix = QStringLiteral(".sock");

// fd is still the file at path: an instance that ends removes its lock file
// while it holds the lock, so a lock taken on a removed file guards nothing.
bool isFileAt(int fd, const QByteArray &path)
{
    // Device and inode together identify a file, so a new file created under the same name does
    // not pass for the locked one.
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

void removeIfFileAt(int fd, const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (isFileAt(fd, bytes))
        ::unlink(bytes.constData());
}
} // namespace

ZSingleInstance::ZSingleInstance(const QString &programDir, QObject *parent)
    : QObject(parent)
{
    const QString folder = ZUserSocket::privateFolder();
    const QString base = folder.isEmpty() ? QString() : basePath(folder, programDir);
    if (folder.isEmpty()) {
        QTextStream(stderr) << QCoreApplication::applicationName() << ": no folder of this user's own with mode 0700 (tried "
                            << "$XDG_RUNTIME_DIR and " << QDir::tempPath() << "/ezx-" << ::getuid()
                            << "), so a second start cannot bring this one to the front" << Qt::endl;
    }
    m_lockPath = base.isEmpty() ? programDir + QStringLiteral("/.ezx-instance") + LockSuffix : base + LockSuffix;
    Lock lock = takeLock();
    if (lock == Held) {
        // Without a private folder there is no socket to send to, so the raise counts as not
        // taken.
        m_raisedRunning = !base.isEmpty() && sendRaise(base + SocketSuffix);
        // A start that clears stale files holds each lock for a moment: one
        // that nobody answers behind may be free by now.
        if (!m_raisedRunning)
            lock = takeLock();
    }
    // Held is the one result that clears m_first. After Failed the program still runs as first,
    // but with no lock and no socket.
    switch (lock) {
    case Held:
        m_first = false;
        return;
    case Failed:
        QTextStream(stderr) << QCoreApplication::applicationName() << ": cannot lock " << m_lockPath
                            << "; nothing keeps a second start off this program folder" << Qt::endl;
        return;
    case Taken:
        break;
    }
    if (base.isEmpty())
        return;
    clearStale(folder);
    listen(base + SocketSuffix);
}

ZSingleInstance::~ZSingleInstance()
{
    // Both files go while the lock is still held, so that neither is ever
    // removed from under an instance that starts meanwhile.
    delete m_server;
    // A start that did not get the lock still has -1 here and leaves the running instance's lock
    // file alone.
    if (m_lockFd >= 0) {
        removeIfFileAt(m_lockFd, m_lockPath);
        ::close(m_lockFd);
    }
}

ZSingleInstance::Lock ZSingleInstance::takeLock()
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    // An attempt is lost when the holder removes the file between the open and the flock here: the
    // lock then succeeds on a file that no longer has the name, and the next round opens or
    // creates the current one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A flock belongs to the open file description, so without O_CLOEXEC a program started
        // from here could keep the lock after this process ends. O_NOFOLLOW makes a symbolic link
        // at the path fail to open.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // errno is read before close(), which may change it.
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Held : Failed;
        }
        if (isFileAt(fd, path)) {
            m_lockFd = fd;
            return Taken;
        }
        ::close(fd);
    }
    return Failed;
}

void ZSingleInstance::clearStale(const QString &folder)
{
    // Left by instances that could not tidy up (their X server died, say): a lock
    // file nobody holds proves its instance gone.
    const QDir dir(folder);
    const QStringList locks =
        dir.entryList({QStringLiteral("ezx-instance-*") + LockSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : locks) {
        const QString lock = dir.filePath(name);
        if (lock == m_lockPath)
            continue;
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Getting the lock shows that no instance holds it, and the second test that the name
        // still leads to this file and not to a newer instance's. The socket goes first and the
        // lock file last, both while the lock is held.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && isFileAt(fd, QFile::encodeName(lock))) {
            const QString socket = lock.chopped(LockSuffix.size()) + SocketSuffix;
            if (ZUserSocket::isOwnSocketFile(socket))
                ::unlink(QFile::encodeName(socket).constData());
            ::unlink(QFile::encodeName(lock).constData());
        }
        ::close(fd);
    }
}

QString ZSingleInstance::basePath(const QString &folder, const QString &programDir)
{
    // The canonical path gives one key for a folder reached directly or through symbolic links. It
    // is empty for a path that does not exist, and then the path as given is hashed.
    const QString canonical = QFileInfo(programDir).canonicalFilePath();
    const QByteArray key = QFile::encodeName(canonical.isEmpty() ? programDir : canonical);
    // 16 hex digits are the first 8 bytes of the hash, which keeps the name short however deep the
    // program folder lies.
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/ezx-instance-") + QString::fromLatin1(hash);
}

QString ZSingleInstance::socketName(const QString &programDir)
{
    const QString folder = ZUserSocket::privateFolder();
    return folder.isEmpty() ? QString() : basePath(folder, programDir) + SocketSuffix;
}

QByteArray ZSingleInstance::raiseFrame(const QString &program)
{
    const QByteArray channel = "EZX/Application/" + program.toUtf8();
    return QCopChannel::frame(channel, "raise()", QByteArray());
}

void ZSingleInstance::listen(const QString &name)
{
    // Whoever listened here before has ended: we hold the lock.
    if (ZUserSocket::isOwnSocketFile(name))
        ::unlink(QFile::encodeName(name).constData());
    m_server = new ZLocalListener(this);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &ZLocalListener::connected, this, [this](ZLocalStream *socket) {
        connect(socket, &ZLocalStream::readyRead, this, [this, socket] { read(socket); });
        // The frame may have arrived before readyRead was connected, so what is already there is
        // read at once.
        read(socket);
    });
}

void ZSingleInstance::read(ZLocalStream *socket)
{
    const QByteArray expected = raiseFrame(QCoreApplication::applicationName());
    // A part of a frame stays unread in the socket; the next readyRead looks again.
    if (socket->bytesAvailable() < expected.size())
        return;
    const bool raise = socket->read(expected.size()) == expected;
    socket->abort();
    if (raise)
        emit raiseRequested();
}

bool ZSingleInstance::sendRaise(const QString &name)
{
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    std::unique_ptr<ZLocalStream> socket;
    // Tries again every 20 ms until the 3000 ms are used up. An attempt gets the time that is
    // left, so after 2900 ms it may wait 100 ms, and at least 1 ms once the deadline has passed.
    while (!(socket = ZUserSocket::connectToOwn(name, int(qMax<qint64>(1, deadline.remainingTime()))))) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(RetryMs);
    }
    socket->write(raiseFrame(QCoreApplication::applicationName()));
    return socket->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
}
