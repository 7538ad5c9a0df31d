#include "ZFileCopier.h"

#include "ZAtomicFile.h"
#include "ZExtendedAttributes.h"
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
// files, they go through buffer. left is what the file holds from here by its
// size: where the kernel copies, the end is taken to be there (a file that
// grows meanwhile is found changed by its size afterwards), so a small file
// takes one call, not a second one that finds the end.
qint64 moveChunk(int in, ZAtomicFile &out, QByteArray &buffer, qint64 length, qint64 left, bool *kernelCopy)
{
    qint64 moved = 0;
    while (*kernelCopy && moved < length) {
        const ssize_t n = ::copy_file_range(in, nullptr, out.handle(), nullptr, size_t(length - moved), 0);
        if (n > 0) {
            moved += n;
            if (moved >= left && moved < length)
                return moved;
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
                                      Target target, bool *attributesLost, const ZFileId *walked)
{
    // A source written while it was read is read once more (looked at afresh);
    // changed again, it is not called copied.
    for (int attempt = 0;; ++attempt) {
        const Result result = copyOnce(source, destination, progress, modes, sourceState, target, attributesLost,
                                       attempt == 0 ? walked : nullptr, !walked);
        if (result != Changed || attempt == 1)
            return result;
    }
}

ZFileCopier::Result ZFileCopier::copyOnce(const ZPlace &source, const ZPlace &destination,
                                          const Progress &progress, Modes modes, struct stat *sourceState,
                                          Target target, bool *attributesLost, const ZFileId *walked, bool follow)
{
    // A source walked as a file, not a link, is never read through a link
    // put at its name since: that would copy whatever the link leads to.
    struct stat st;
    if (!walked && (::fstatat(source.folder, source.path(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)))
        return Failed;
    // Not blocking, should something else have taken the file's place since.
    const int noLink = follow ? 0 : O_NOFOLLOW;
    Fd in(::openat(source.folder, source.path(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noLink));
    struct stat opened;
    const bool got = in.get() >= 0 && ::fstat(in.get(), &opened) == 0;
    // The file walked, still a regular file: what it holds now is what is
    // copied, and a change while it is read is found as for any source.
    // Anything else at its name is looked at first, as without the walk.
    if (walked && (!got || !S_ISREG(opened.st_mode) || ZFileId::of(opened) != *walked))
        return copyOnce(source, destination, progress, modes, sourceState, target, attributesLost, nullptr, follow);
    if (!got)
        return Failed;
    if (walked)
        st = opened;
    else if (!sameState(opened, st))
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
    } else {
        out.setNewMode(ZExtendedAttributes::narrowed(in.get(), st.st_mode) & 0777);
    }
    if (!out.open())
        return Failed;
    const bool kept = modes != KeepModes || ZExtendedAttributes::copy(in.get(), out.handle());
    if (attributesLost)
        *attributesLost = !kept;
    const Result moved = moveBytes(in.get(), out, st, progress);
    if (moved != Copied)
        return moved;
    struct stat after;
    if (::fstat(in.get(), &after) != 0 || !sameState(after, opened)
        || after.st_ctim.tv_sec != opened.st_ctim.tv_sec || after.st_ctim.tv_nsec != opened.st_ctim.tv_nsec)
        return Changed;
    if (modes == KeepModes) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.handle(), times);
    }
    return out.commit() ? Copied : Failed;
}

ZFileCopier::Result ZFileCopier::moveBytes(int in, ZAtomicFile &out, const struct stat &st, const Progress &progress)
{
    // The bytes move in chunks of whole blocks; the progress is stepped for
    // every block, the last (short or empty) read counted like a block. Holes
    // are skipped, not written, so a sparse file stays sparse.
    static QByteArray buffer(int(BlockSize * BlocksPerChunk), Qt::Uninitialized);
    const qint64 size = st.st_size;
    // The blocks of a large copy are given at once, which spares the file
    // system finding them chunk by chunk; where it cannot, the copy goes on.
    // A sparse file gets only what it holds.
    const bool sparse = qint64(st.st_blocks) * 512 < size;
    const bool reserved = size >= ReserveFrom && !sparse && ::fallocate(out.handle(), FALLOC_FL_KEEP_SIZE, 0, size) == 0;
    quint64 done = 0;
    bool kernelCopy = true;
    bool holes = sparse; // the file system tells where the data is; a dense file has none
    bool skipped = false;
    for (;;) {
        qint64 length = buffer.size();
        if (holes) {
            const off_t at = off_t(done);
            off_t data = ::lseek(in, at, SEEK_DATA);
            if (data < 0 && errno == ENXIO) // nothing but a hole up to the end
                data = ::lseek(in, 0, SEEK_END);
            if (data < 0) {
                holes = false;
                if (::lseek(in, at, SEEK_SET) != at)
                    return Failed;
            } else {
                if (data > at) {
                    if (::lseek(out.handle(), data, SEEK_SET) != data)
                        return Failed;
                    skipped = true;
                    done = quint64(data);
                    if (progress.step && size > 0)
                        progress.step(percentOf(qMin<quint64>(done, quint64(size)), size));
                }
                // Up to the next hole; the data that runs to the end is read
                // as before, to the short read that finds the end.
                const off_t hole = ::lseek(in, data, SEEK_HOLE);
                if (hole > data && hole < size)
                    length = qMin<qint64>(length, hole - data);
                if (::lseek(in, data, SEEK_SET) != data)
                    return Failed;
            }
        }
        const qint64 n = moveChunk(in, out, buffer, length, size - qint64(done), &kernelCopy);
        if (n < 0)
            return Failed;
        const bool last = n < length;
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
    // The length a trailing hole gives; a source that shrank meanwhile leaves
    // no reserved blocks past its end.
    if ((skipped || (reserved && qint64(done) < size)) && ::ftruncate(out.handle(), off_t(done)) != 0)
        return Failed;
    return Copied;
}

bool ZFileCopier::CopyFile(const QString &source, const QString &destination, const Progress &progress)
{
    return copy(ZFileName::encode(source), ZFileName::encode(destination), progress) == Copied;
}
