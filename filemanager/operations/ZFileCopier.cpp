#include "ZFileCopier.h"

#include "ZFileId.h"
#include "ZFileName.h"
#include "ZProgressDlg.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void processEvents()
{
    QCoreApplication::processEvents();
}

// Closes the descriptor when the copy leaves early.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qint64 length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, size_t(length));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= n;
    }
    return true;
}

qint64 readSome(int fd, char *data, qint64 length)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size_t(length));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Moves up to length bytes from in to out, fewer only at the end of in. The
// kernel copies them itself where it can; once it cannot for this pair of
// files, they go through buffer.
qint64 moveChunk(int in, int out, QByteArray &buffer, bool *kernelCopy)
{
    const qint64 length = buffer.size();
    qint64 moved = 0;
    while (*kernelCopy && moved < length) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(length - moved), 0);
        if (n > 0) {
            moved += n;
            continue;
        }
        if (n == 0)
            return moved;
        if (errno == EINTR)
            continue;
        if (moved > 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP
                          && errno != EBADF && errno != EPERM))
            return -1;
        *kernelCopy = false;
    }
    if (*kernelCopy)
        return moved;
    const qint64 n = readSome(in, buffer.data(), length);
    if (n < 0 || !writeAll(out, buffer.constData(), n))
        return -1;
    return n;
}

// Where the bytes go: an existing link is written through to its target.
QByteArray realTarget(const QByteArray &destination)
{
    struct stat lst;
    if (::lstat(destination.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(destination.constData(), resolved))
            return QByteArray(resolved);
    }
    return destination;
}

int createTemporary(const QByteArray &folder, QByteArray *name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = folder + "/.orvane-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Progress of one block, as the whole-file count before the block is added.
int percentOf(quint64 done, qint64 size)
{
    return int(double(done) * 100.0 / double(size));
}

}

ZFileCopier::Result ZFileCopier::copy(const QByteArray &source, const QByteArray &destination,
                                      ZProgressDlg *progress)
{
    Fd in(::open(source.constData(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        processEvents();
        return Failed;
    }
    const QByteArray target = realTarget(destination);
    struct stat old;
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && old.st_dev == st.st_dev && old.st_ino == st.st_ino)
        return SameFile;
    if (existed && !S_ISREG(old.st_mode))
        return Failed;

    const qint64 size = st.st_size;
    if (progress)
        progress->setProgressTotalStep(100);
    processEvents();

    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    QByteArray temporary;
    Fd out(createTemporary(folder, &temporary));
    if (out.get() < 0) {
        processEvents();
        return Failed;
    }
    auto fail = [&temporary] {
        ::unlink(temporary.constData());
        processEvents();
        return Failed;
    };
    if (existed && ::fchmod(out.get(), old.st_mode & 07777) != 0)
        return fail();

    // The bytes move in chunks of whole blocks; the progress is stepped for
    // every block, the last (short or empty) read counted like a block.
    static QByteArray buffer(int(BlockSize * BlocksPerChunk), Qt::Uninitialized);
    quint64 done = 0;
    bool kernelCopy = true;
    for (;;) {
        const qint64 n = moveChunk(in.get(), out.get(), buffer, &kernelCopy);
        if (n < 0)
            return fail();
        const bool last = n < buffer.size();
        if (progress && size > 0) {
            qint64 blocks = (n + BlockSize - 1) / BlockSize;
            if (last && n % BlockSize == 0)
                ++blocks; // the empty read that finds the end
            for (qint64 b = 0; b < blocks; ++b)
                progress->setProgress(percentOf(done + quint64(b * BlockSize), size));
        }
        done += quint64(n);
        processEvents();
        if (last)
            break;
    }
    if (!out.close())
        return fail();
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail();
    processEvents();
    return Copied;
}

bool ZFileCopier::CopyFile(const QString &source, const QString &destination, ZProgressDlg *progress)
{
    return copy(ZFileName::encode(source), ZFileName::encode(destination), progress) == Copied;
}
