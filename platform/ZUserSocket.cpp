/*
 * Finds or makes a folder closed to other users, and connects to a socket only when both its file
 * and the process behind it belong to the current user id. connectToOwn() checks the file before
 * connecting and the peer after, since a file's owner does not tell who answers.
 */
#include "ZUserSocket.h"

#include "ZLocalStream.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

bool ZUserSocket::isPrivateFolder(const QString &path)
{
    struct stat st;
    // lstat() looks at a link itself, so a link to a folder fails S_ISDIR. Mode 0700 passes the
    // mask; 0750 leaves 050 and is refused.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString ZUserSocket::privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/ezx-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // mkdir() fails when the folder exists, so its result is not looked at; this check decides for
    // new and old folders alike.
    return isPrivateFolder(own) ? own : QString();
}

bool ZUserSocket::isOwnSocketFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool ZUserSocket::peerIsUs(int fd)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

std::unique_ptr<ZLocalStream> ZUserSocket::connectToOwn(const QString &path, int timeoutMs)
{
    // A relative name would be looked for in the current folder, where anyone may make it.
    if (!path.startsWith(QLatin1Char('/')) || !isOwnSocketFile(path))
        return nullptr;
    std::unique_ptr<ZLocalStream> stream = ZLocalStream::connectTo(path, timeoutMs);
    if (stream && peerIsUs(stream->descriptor()))
        return stream;
    return nullptr;
}
