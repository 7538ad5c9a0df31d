#include "ZSingleInstance.h"

#include "QCopChannel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The running instance may be between taking its lock and listening.
constexpr int AnswerTimeoutMs = 3000;
constexpr int RetryMs = 20;

bool isPrivateFolder(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077) == 0;
}

QString privateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own = QFile::encodeName(QDir::tempPath() + QStringLiteral("/ezx-") + QString::number(::getuid()));
    ::mkdir(own.constData(), 0700);
    return isPrivateFolder(own) ? QFile::decodeName(own) : QString();
}

bool peerIsUs(const QLocalSocket *socket)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0
        && cred.uid == ::getuid();
}
} // namespace

ZSingleInstance::ZSingleInstance(const QString &programDir, QObject *parent)
    : QObject(parent)
{
    const QString base = basePath(programDir);
    if (base.isEmpty())
        return; // nowhere private to meet: run unguarded
    m_lockFd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return;
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        listen(base + QStringLiteral(".sock"));
        return;
    }
    ::close(m_lockFd);
    m_lockFd = -1;
    m_first = false;
    m_raisedRunning = sendRaise(base + QStringLiteral(".sock"));
}

ZSingleInstance::~ZSingleInstance()
{
    // Closed while the lock is still held, so that it never removes the socket
    // of an instance that starts meanwhile.
    delete m_server;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString ZSingleInstance::basePath(const QString &programDir)
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return QString();
    const QString canonical = QFileInfo(programDir).canonicalFilePath();
    const QByteArray key = QFile::encodeName(canonical.isEmpty() ? programDir : canonical);
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/ezx-instance-") + QString::fromLatin1(hash);
}

QString ZSingleInstance::socketName(const QString &programDir)
{
    const QString base = basePath(programDir);
    return base.isEmpty() ? QString() : base + QStringLiteral(".sock");
}

QByteArray ZSingleInstance::raiseFrame(const QString &program)
{
    const QByteArray channel = "EZX/Application/" + program.toUtf8();
    return QCopChannel::frame(channel, "raise()", QByteArray());
}

void ZSingleInstance::listen(const QString &name)
{
    // Whoever listened here before has ended: we hold the lock.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ZSingleInstance::accept);
}

void ZSingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsUs(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void ZSingleInstance::read(QLocalSocket *socket)
{
    const QByteArray expected = raiseFrame(QCoreApplication::applicationName());
    if (socket->bytesAvailable() < expected.size())
        return;
    const bool raise = socket->read(expected.size()) == expected;
    socket->disconnectFromServer();
    if (raise)
        emit raiseRequested();
}

bool ZSingleInstance::sendRaise(const QString &name)
{
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(name, QIODevice::WriteOnly);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(RetryMs);
    }
    if (!peerIsUs(&socket))
        return false;
    socket.write(raiseFrame(QCoreApplication::applicationName()));
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
    socket.disconnectFromServer();
    return written;
}
