/*
 * Opens a path without blocking, checks what was opened, then reads it to its end under a size
 * limit. Check and read share one descriptor, so a path replaced in between cannot bring in
 * another file. The caller's data is emptied first and again on failure, so it holds bytes only
 * after Read.
 */
#include "ZFileReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFlags(ZFileReader::Access access)
{
    const int base = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (access) {
    case ZFileReader::ReadWrite:
        return base | O_RDWR;
    case ZFileReader::ReadWriteCreate:
        return base | O_RDWR | O_CREAT;
    case ZFileReader::ReadOnly:
        break;
    }
    return base | O_RDONLY;
}

// Up to limit + 1 bytes, so that a file grown past its size since fstat shows.
bool readUpTo(int fd, qint64 limit, QByteArray *data)
{
    char buffer[65536];
    // With a limit of 10, at most 11 bytes are read; the eleventh ends the loop and gives false.
    while (data->size() <= limit) {
        const qint64 room = limit + 1 - data->size();
        const ssize_t n = ::read(fd, buffer, size_t(qMin<qint64>(room, sizeof buffer)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        data->append(buffer, qsizetype(n));
    }
    return false;
}

} // namespace

ZFileReader::Result ZFileReader::read(const QByteArray &path, qint64 limit, QByteArray *data, Access access)
{
    data->clear();
    const int fd = ::open(path.constData(), openFlags(access), 0600);
    // ENOTDIR means that a folder part of the path is no folder, so nothing can be there.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Missing : Unreadable;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    const bool whole = regular && readUpTo(fd, limit, data);
    ::close(fd);
    if (whole)
        return Read;
    data->clear();
    return Unreadable;
}

ZFileReader::Result ZFileReader::read(const QString &path, qint64 limit, QByteArray *data, Access access)
{
    return read(QFile::encodeName(path), limit, data, access);
}
