#include "ZRemover.h"

#include "ZFileId.h"
#include "ZFileName.h"
#include "ZTreeWalk.h"

#include <QDebug>
#include <QHash>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

bool sameObject(const struct stat &a, const struct stat &b)
{
    return ZFileId::of(a) == ZFileId::of(b);
}

// Still the entry that was walked and copied: the same object and, for a
// file, the same size and modification time.
bool unchanged(const ZTreeEntry &e, const struct stat &now)
{
    if (ZFileId::of(now) != ZFileId::of(e.dev, e.ino))
        return false;
    if (e.link || e.kind != ZTreeEntry::File)
        return true;
    const qint64 mtime = qint64(now.st_mtim.tv_sec) * 1000000000 + now.st_mtim.tv_nsec;
    return S_ISREG(now.st_mode) && now.st_size == e.ownSize && mtime == e.mtimeNs;
}

// Goes into the sub-folder name of the folder open at *fd, known as self,
// runs work on it and comes back. Only the descriptor of the folder in hand
// stays open, so trees of any depth can be handled; the way back is through
// "..", checked to lead to self. With expected, the sub-folder must still be
// that object. False when the sub-folder was not entered (errno tells why);
// *fd is -1 when the way back was lost.
template<typename Work>
bool descend(int *fd, const struct stat &self, const QByteArray &name, const QByteArray &path,
             const struct stat *expected, const ZRemover::Descend &entering, Work work)
{
    if (entering)
        entering(path);
    const int child = ::openat(*fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0)
        return false;
    struct stat opened;
    if (expected && (::fstat(child, &opened) != 0 || !sameObject(opened, *expected))) {
        ::close(child);
        return false;
    }
    ::close(*fd);
    *fd = -1;
    int inner = child;
    work(&inner);
    if (inner >= 0) {
        *fd = ::openat(inner, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(inner);
    }
    struct stat back;
    if (*fd >= 0 && (::fstat(*fd, &back) != 0 || !sameObject(back, self))) {
        ::close(*fd);
        *fd = -1;
    }
    return true;
}

// Empties the folder open at *fd (its path only for entering). The listing's
// types are trusted, as rm does: a name is unlinked without a stat, a folder
// opened with O_NOFOLLOW, and either call fails where the type changed since.
bool clearFolder(int *fd, const QByteArray &path, const ZRemover::Descend &entering)
{
    bool opened = false;
    bool all = true;
    const QList<ZTreeWalk::Child> listed = ZTreeWalk::children(*fd, &opened);
    struct stat self;
    if (!opened || ::fstat(*fd, &self) != 0)
        return false;
    for (const ZTreeWalk::Child &c : listed) {
        if (*fd < 0)
            return false;
        const char *name = c.name.constData();
        bool folder = c.type == DT_DIR;
        if (c.type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(*fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            folder = S_ISDIR(st.st_mode);
        }
        if (!folder) {
            if (::unlinkat(*fd, name, 0) == 0 || errno == ENOENT)
                continue; // gone, or already gone
            if (errno != EISDIR && errno != EPERM) {
                all = false;
                continue;
            }
            // A folder by now: emptied as one below.
        }
        bool inner = true;
        const QByteArray childPath = path + '/' + c.name;
        const bool entered = descend(fd, self, c.name, childPath, nullptr, entering,
                                     [&](int *child) { inner = clearFolder(child, childPath, entering); });
        if (*fd < 0)
            return false;
        if (!entered && errno == ENOENT)
            continue;
        if (!entered && (errno == ENOTDIR || errno == ELOOP)) {
            // No longer a folder (a link put in its place): it goes as what it is now.
            all = ::unlinkat(*fd, name, 0) == 0 && all;
            continue;
        }
        all = entered && inner && ::unlinkat(*fd, name, AT_REMOVEDIR) == 0 && all;
    }
    return all;
}

using Children = QHash<QByteArray, QList<int>>;

// Deletes the listed children of the folder relative, open at *fd.
// goOn is asked before each entry; false ends the whole delete (*stopped).
void removeListed(int *fd, const QByteArray &relative, const QList<ZTreeEntry> &entries, const Children &children,
                  const ZRemover::Descend &entering, const ZRemover::GoOn &goOn, bool *stopped)
{
    const QList<int> mine = children.value(relative);
    struct stat self;
    if (::fstat(*fd, &self) != 0)
        return;
    for (auto it = mine.crbegin(); it != mine.crend() && *fd >= 0 && !*stopped; ++it) {
        if (goOn && !goOn()) {
            *stopped = true;
            return;
        }
        const ZTreeEntry &e = entries.at(*it);
        const QByteArray name = e.name();
        struct stat now;
        if (::fstatat(*fd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !unchanged(e, now))
            continue;
        if (e.link || e.kind != ZTreeEntry::Folder) {
            ::unlinkat(*fd, name.constData(), 0);
            continue;
        }
        descend(fd, self, name, e.path, &now, entering,
                [&](int *child) { removeListed(child, e.relative, entries, children, entering, goOn, stopped); });
        if (*fd >= 0 && !*stopped)
            ::unlinkat(*fd, name.constData(), AT_REMOVEDIR); // fails, as meant, when something new is inside
    }
}

// The copy's modification time is the source's, to the second where the
// copy's file system keeps no finer time (within the two seconds of FAT).
bool sameTime(const struct timespec &source, const struct timespec &copy)
{
    if (source.tv_sec == copy.tv_sec && source.tv_nsec == copy.tv_nsec)
        return true;
    return copy.tv_nsec == 0 && qAbs(qint64(source.tv_sec) - qint64(copy.tv_sec)) <= 2;
}

bool linkText(int folder, const char *name, QByteArray *text)
{
    char buffer[4096];
    const ssize_t n = ::readlinkat(folder, name, buffer, sizeof buffer);
    if (n < 0 || n == ssize_t(sizeof buffer))
        return false;
    *text = QByteArray(buffer, int(n));
    return true;
}

// The entry name of the folder open at fd, lstat now, has its copy in the
// folder open at copyFd, lstat there.
bool copiedAs(const struct stat &now, const struct stat &there, int fd, int copyFd, const char *name)
{
    if ((now.st_mode & S_IFMT) != (there.st_mode & S_IFMT))
        return false;
    if (S_ISREG(now.st_mode))
        return now.st_size == there.st_size && sameTime(now.st_mtim, there.st_mtim);
    if (!S_ISLNK(now.st_mode))
        return true;
    QByteArray ours, theirs;
    return linkText(fd, name, &ours) && linkText(copyFd, name, &theirs) && ours == theirs;
}

// Deletes what of the folder open at *fd (relative below the top) is copied,
// as its copy in the folder open at *copyFd shows.
void removeMatching(int *fd, int *copyFd, const QByteArray &relative, const ZRemover::Copied &copied,
                    const ZRemover::GoOn &goOn, bool *stopped)
{
    bool opened = false;
    const QList<ZTreeWalk::Child> listed = ZTreeWalk::children(*fd, &opened);
    struct stat self;
    struct stat copySelf;
    if (!opened || ::fstat(*fd, &self) != 0 || ::fstat(*copyFd, &copySelf) != 0)
        return;
    for (const ZTreeWalk::Child &c : listed) {
        if (*fd < 0 || *copyFd < 0 || *stopped)
            return;
        if (goOn && !goOn()) {
            *stopped = true;
            return;
        }
        const char *name = c.name.constData();
        const QByteArray below = relative.isEmpty() ? c.name : relative + '/' + c.name;
        struct stat now;
        struct stat there;
        if (::fstatat(*fd, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !copied(below, now)
            || ::fstatat(*copyFd, name, &there, AT_SYMLINK_NOFOLLOW) != 0 || !copiedAs(now, there, *fd, *copyFd, name))
            continue;
        if (!S_ISDIR(now.st_mode)) {
            ::unlinkat(*fd, name, 0);
            continue;
        }
        descend(fd, self, c.name, QByteArray(), &now, {}, [&](int *child) {
            descend(copyFd, copySelf, c.name, QByteArray(), &there, {},
                    [&](int *copyChild) { removeMatching(child, copyChild, below, copied, goOn, stopped); });
        });
        if (*fd >= 0 && !*stopped)
            ::unlinkat(*fd, name, AT_REMOVEDIR); // fails, as meant, when something is left inside
    }
}
}

bool ZRemover::DeleteFile(const QString &path, const Descend &entering)
{
    const QByteArray native = ZFileName::encode(path);
    struct stat lst;
    struct stat st;
    if (::lstat(native.constData(), &lst) != 0 || ::stat(native.constData(), &st) != 0)
        return false; // nothing there, or a dangling link
    if (S_ISREG(st.st_mode) || S_ISLNK(lst.st_mode))
        return ::unlink(native.constData()) == 0; // a link goes as a link
    if (!S_ISDIR(st.st_mode))
        return false;
    qDebug().noquote() << "Deleting directory " + path;
    int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && sameObject(opened, lst))
        clearFolder(&fd, native, entering);
    if (fd >= 0)
        ::close(fd);
    ::rmdir(native.constData());
    return !exists(native);
}

bool ZRemover::removeCopied(const QList<ZTreeEntry> &entries, const Descend &entering, const GoOn &goOn)
{
    if (entries.isEmpty())
        return false;
    const ZTreeEntry &top = entries.first();
    struct stat now;
    if (::lstat(top.path.constData(), &now) != 0 || !unchanged(top, now))
        return false;
    if (top.link || top.kind != ZTreeEntry::Folder) {
        ::unlink(top.path.constData());
        return !exists(top.path);
    }
    Children children;
    for (int i = 1; i < entries.size(); ++i) {
        if (!entries.at(i).belowLink) // goes with the link it was reached through
            children[entries.at(i).parentRelative()].append(i);
    }
    int fd = ::open(top.path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    bool stopped = false;
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && sameObject(opened, now))
        removeListed(&fd, QByteArray(), entries, children, entering, goOn, &stopped);
    if (fd >= 0)
        ::close(fd);
    if (!stopped)
        ::rmdir(top.path.constData());
    return !exists(top.path);
}

bool ZRemover::removeCopiedTree(const QByteArray &top, const QByteArray &copy, const Copied &copied, const GoOn &goOn)
{
    struct stat now;
    struct stat there;
    if (::lstat(top.constData(), &now) != 0 || !S_ISDIR(now.st_mode) || !copied(QByteArray(), now)
        || ::lstat(copy.constData(), &there) != 0 || !S_ISDIR(there.st_mode))
        return false;
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int copyFd = ::open(copy.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    struct stat copyOpened;
    bool stopped = false;
    if (fd >= 0 && copyFd >= 0 && ::fstat(fd, &opened) == 0 && sameObject(opened, now)
        && ::fstat(copyFd, &copyOpened) == 0 && sameObject(copyOpened, there))
        removeMatching(&fd, &copyFd, QByteArray(), copied, goOn, &stopped);
    if (fd >= 0)
        ::close(fd);
    if (copyFd >= 0)
        ::close(copyFd);
    if (!stopped)
        ::rmdir(top.constData());
    return !exists(top);
}
