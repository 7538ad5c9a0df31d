#include "ZFileCopier.h"

#include "ZAtomicFile.h"
#include "ZFileId.h"
#include "ZFileName.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Closes the descriptor when the copy leaves early.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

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
qint64 moveChunk(int in, ZAtomicFile &out, QByteArray &buffer, bool *kernelCopy)
{
    const qint64 length = buffer.size();
    qint64 moved = 0;
    while (*kernelCopy && moved < length) {
        const ssize_t n = ::copy_file_range(in, nullptr, out.handle(), nullptr, size_t(length - moved), 0);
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
    if (n < 0 || !out.write(buffer.constData(), n))
        return -1;
    return n;
}

// Progress of one block, as the whole-file count before the block is added.
int percentOf(quint64 done, qint64 size)
{
    return int(double(done) * 100.0 / double(size));
}

bool sameState(const struct stat &a, const struct stat &b)
{
    return ZFileId::of(a) == ZFileId::of(b) && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// An existing target the user may not write is not replaced behind his back.
bool writable(const ZPlace &target)
{
    const int fd = ::openat(target.folder, target.path(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    ::close(fd);
    return true;
}

}

ZFileCopier::Result ZFileCopier::copy(const ZPlace &source, const ZPlace &destination,
                                      const Progress &progress, Modes modes, struct stat *sourceState,
                                      Target target)
{
    struct stat st;
    if (::fstatat(source.folder, source.path(), &st, 0) != 0 || !S_ISREG(st.st_mode))
        return Failed;
    // Not blocking, should something else have taken the file's place since.
    Fd in(::openat(source.folder, source.path(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened;
    if (in.get() < 0 || ::fstat(in.get(), &opened) != 0 || !sameState(opened, st))
        return Failed;
    if (sourceState)
        *sourceState = opened;
    struct stat old;
    if (target == AnyTarget && ::fstatat(destination.folder, destination.path(), &old, 0) == 0
        && ZFileId::of(old) == ZFileId::of(st))
        return SameFile;
    // A link there is replaced as an entry: whatever it leads to is not the target.
    if (target == AnyTarget && ::fstatat(destination.folder, destination.path(), &old, AT_SYMLINK_NOFOLLOW) == 0
        && !S_ISLNK(old.st_mode) && (!S_ISREG(old.st_mode) || !writable(destination)))
        return Failed;

    ZAtomicFile out(destination);
    out.setReplaceLink();
    out.setSyncNewFile(false); // the run syncs once before a move deletes a source
    if (target == InNewFolder)
        out.setKnownNew();
    else if (target == InUnseenFolder)
        out.setInUnseenFolder();
    if (modes == KeepModes) {
        out.setOwner(st.st_uid, st.st_gid);
        out.setExactMode(st.st_mode & 07777);
    } else
        out.setNewMode(st.st_mode & 0777);
    if (!out.open())
        return Failed;

    // The bytes move in chunks of whole blocks; the progress is stepped for
    // every block, the last (short or empty) read counted like a block.
    static QByteArray buffer(int(BlockSize * BlocksPerChunk), Qt::Uninitialized);
    const qint64 size = st.st_size;
    // The blocks of a large copy are given at once, which spares the file
    // system finding them chunk by chunk; where it cannot, the copy goes on.
    const bool reserved = size >= ReserveFrom && ::fallocate(out.handle(), FALLOC_FL_KEEP_SIZE, 0, size) == 0;
    quint64 done = 0;
    bool kernelCopy = true;
    for (;;) {
        const qint64 n = moveChunk(in.get(), out, buffer, &kernelCopy);
        if (n < 0)
            return Failed;
        const bool last = n < buffer.size();
        if (progress.step && size > 0) {
            qint64 blocks = (n + BlockSize - 1) / BlockSize;
            if (last && n % BlockSize == 0)
                ++blocks; // the empty read that finds the end
            for (qint64 b = 0; b < blocks; ++b)
                progress.step(percentOf(done + quint64(b * BlockSize), size));
        }
        done += quint64(n);
        if (progress.goOn && !progress.goOn())
            return Stopped;
        if (last)
            break;
    }
    // A source that shrank meanwhile leaves no reserved blocks past the end.
    if (reserved && qint64(done) < size && ::ftruncate(out.handle(), off_t(done)) != 0)
        return Failed;
    if (modes == KeepModes) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.handle(), times);
    }
    return out.commit() ? Copied : Failed;
}

bool ZFileCopier::CopyFile(const QString &source, const QString &destination, const Progress &progress)
{
    return copy(ZFileName::encode(source), ZFileName::encode(destination), progress) == Copied;
}
