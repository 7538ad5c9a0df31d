#pragma once

// Real files for the file-operation tests: writing and reading trees in native
// bytes, snapshots to prove that no byte was lost, permission bits that hold
// even for root, and small file systems of their own.

#include "PermissionBitsBind.h"
#include "ZTreeWalk.h"

#include <QByteArray>
#include <QMap>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ops {

inline bool writeFile(const QByteArray &path, const QByteArray &data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    return ::close(fd) == 0 && ok;
}

inline QByteArray readFile(const QByteArray &path)
{
    QByteArray data;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        data.append(buf, int(n));
    ::close(fd);
    return data;
}

inline bool makeDirs(const QByteArray &path)
{
    for (int at = path.indexOf('/', 1);; at = path.indexOf('/', at + 1)) {
        const QByteArray part = at < 0 ? path : path.left(at);
        ::mkdir(part.constData(), 0755);
        if (at < 0)
            break;
    }
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A socket file as bind() leaves one, made without bind(), whose address
// cannot hold a path as long as a deep temporary folder gives.
inline bool makeSocketFile(const QByteArray &path)
{
    return ::mknod(path.constData(), S_IFSOCK | 0600, 0) == 0;
}

// Whether shown is path whole or, as a box shows one too long for it (a deep
// temporary folder makes any path long), cut in the middle: a start of the
// path, "…", and an end of it that keeps its last name.
inline bool isShownAs(const QString &shown, const QString &path)
{
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    if (cut < 0)
        return shown == path;
    const QString start = shown.left(cut);
    const QString end = shown.mid(cut + 1);
    return !start.isEmpty() && start.size() + end.size() < path.size() && path.startsWith(start)
        && path.endsWith(end) && end.endsWith(path.mid(path.lastIndexOf(QLatin1Char('/'))));
}

inline bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Removes a tree whatever its names, modes and depth, links as links.
inline void removeAt(int folder, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(folder, name.constData(), 0);
        return;
    }
    ::fchmodat(folder, name.constData(), 0700, 0);
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        for (const QByteArray &n : ZTreeWalk::childNames(fd))
            removeAt(fd, n);
        ::close(fd);
    }
    ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
}

inline void removeAll(const QByteArray &path)
{
    removeAt(AT_FDCWD, path);
}

// Relative path -> "D" for a folder, "L:" + target for a link, "F:" + contents
// for a file, "P" for a FIFO, "S" for a socket; links are not followed.
using Snapshot = QMap<QByteArray, QByteArray>;

inline void snapshotInto(const QByteArray &root, const QByteArray &rel, Snapshot *out)
{
    const QByteArray path = rel.isEmpty() ? root : root + '/' + rel;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return;
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        out->insert(rel, "L:" + QByteArray(target, int(qMax<ssize_t>(n, 0))));
        return;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        out->insert(rel, S_ISFIFO(st.st_mode) ? "P" : "S"); // opening one could wait for good
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        out->insert(rel, "F:" + readFile(path));
        return;
    }
    out->insert(rel, "D");
    for (const QByteArray &n : ZTreeWalk::childNames(path))
        snapshotInto(root, rel.isEmpty() ? n : rel + '/' + n, out);
}

inline Snapshot snapshot(const QByteArray &root)
{
    Snapshot s;
    snapshotInto(root, QByteArray(), &s);
    return s;
}

// Every file of before (taken below source) is still below source or, with the
// same bytes, below target: the proof that an operation lost nothing.
inline QByteArray lostFiles(const Snapshot &before, const QByteArray &source, const QByteArray &target)
{
    QByteArray lost;
    const Snapshot nowSource = snapshot(source);
    const Snapshot nowTarget = snapshot(target);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!it.value().startsWith("F:"))
            continue;
        if (nowSource.value(it.key()) != it.value() && nowTarget.value(it.key()) != it.value())
            lost += it.key() + ' ';
    }
    return lost;
}

// A chain of levels folders named name below top, made one name at a time
// (its paths pass what a path call takes), each with mode and an old time,
// and a file at the bottom.
inline void makeDeep(const QByteArray &top, const QByteArray &name, int levels, mode_t mode)
{
    QList<int> fds = {::open(top.constData(), O_RDONLY | O_DIRECTORY)};
    for (int i = 0; i < levels; ++i) {
        QVERIFY(::mkdirat(fds.last(), name.constData(), 0700) == 0);
        fds.append(::openat(fds.last(), name.constData(), O_RDONLY | O_DIRECTORY));
        QVERIFY(fds.last() >= 0);
    }
    const int f = ::openat(fds.last(), "bottom", O_WRONLY | O_CREAT, 0644);
    QVERIFY(::write(f, "bottom", 6) == 6);
    ::close(f);
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (int i = fds.size() - 1; i > 0; --i) {
        ::fchmod(fds.at(i), mode);
        ::futimens(fds.at(i), old);
        ::close(fds.at(i));
    }
    ::close(fds.first());
}

// How many levels of name are below top, each with mode (and, when given, the
// time 1000000000), down to a file "bottom" holding "bottom"; -1 when a level
// differs or the bottom is not there.
inline int deepLevels(const QByteArray &top, const QByteArray &name, mode_t mode, bool oldTimes)
{
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
    int levels = 0;
    for (;;) {
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (next < 0)
            break;
        ::close(fd);
        fd = next;
        struct stat st;
        if (::fstat(fd, &st) != 0 || (st.st_mode & 07777) != mode || (oldTimes && st.st_mtime != 1000000000)) {
            ::close(fd);
            return -1;
        }
        ++levels;
    }
    char bytes[16] = {};
    const int f = ::openat(fd, "bottom", O_RDONLY);
    const bool bottom = f >= 0 && ::read(f, bytes, sizeof bytes) == 6 && QByteArray(bytes) == "bottom";
    if (f >= 0)
        ::close(f);
    ::close(fd);
    return bottom ? levels : -1;
}

// While it lives, the process may open only more descriptors beyond those it
// has (none: no limit).
class DescriptorLimit
{
public:
    explicit DescriptorLimit(int more)
    {
        if (more <= 0 || ::getrlimit(RLIMIT_NOFILE, &m_saved) != 0)
            return;
        const rlim_t open = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
        struct rlimit lower = m_saved;
        lower.rlim_cur = open + rlim_t(more);
        m_set = ::setrlimit(RLIMIT_NOFILE, &lower) == 0;
    }
    ~DescriptorLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    DescriptorLimit(const DescriptorLimit &) = delete;
    DescriptorLimit &operator=(const DescriptorLimit &) = delete;

private:
    struct rlimit m_saved {};
    bool m_set = false;
};

// A tmpfs of the given size of its own (its pages are taken only as used), or
// a ramfs (which holds no access lists or extended attributes); needs root.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QByteArray &size, const char *type = "tmpfs")
    {
        if (::geteuid() == 0 && m_dir.isValid())
            m_mounted = ::mount(type, path().constData(), type, 0, ("size=" + size).constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(path().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QByteArray path() const { return QFile::encodeName(m_dir.path()); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// An ext4 file system of the given size in an image of its own, half of its
// blocks kept for root (as mkfs does with -m); needs root and mkfs.ext4.
class ReservedFileSystem
{
public:
    explicit ReservedFileSystem(const QByteArray &size)
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        const QString image = m_dir.path() + QStringLiteral("/image");
        const QString mountPoint = m_dir.path() + QStringLiteral("/mnt");
        QDir().mkpath(mountPoint);
        QProcess::execute(QStringLiteral("truncate"), {QStringLiteral("-s"), QString::fromLatin1(size), image});
        if (QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("50"), image}) != 0)
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint}) == 0;
        if (m_mounted)
            ::chmod(path().constData(), 0777);
    }
    ~ReservedFileSystem()
    {
        if (m_mounted)
            ::umount2(path().constData(), MNT_DETACH);
    }
    ReservedFileSystem(const ReservedFileSystem &) = delete;
    ReservedFileSystem &operator=(const ReservedFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QByteArray path() const { return QFile::encodeName(m_dir.path()) + "/mnt"; }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

}
