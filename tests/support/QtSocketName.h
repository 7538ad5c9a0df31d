#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/un.h>

// The name by which Qt's local sockets (QLocalServer, QLocalSocket) reach the
// socket at path. They take only a path that fits a socket address (about 100
// bytes); a longer one, as below a deep TMPDIR, is reached as the programs
// reach it (ZSocketAddress): "/proc/self/fd/<n>/<name>" through its folder,
// which stays open until the test ends.
inline QString qtSocketName(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) < sizeof(sockaddr_un::sun_path))
        return path;
    const qsizetype slash = bytes.lastIndexOf('/');
    const int folder = slash > 0 ? ::open(bytes.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    return folder < 0 ? path : QStringLiteral("/proc/self/fd/%1").arg(folder) + QFile::decodeName(bytes.mid(slash));
}
