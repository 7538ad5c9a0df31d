/*
 * Writes a file's new contents apart from the old ones and swaps them in at the end; the calls go
 * open(), write(), commit(). open() settles the real target and makes the new file in one of three
 * ways: directly at its own name, unnamed, or under a temporary name. m_direct, m_unnamed and
 * m_temporary record which, and commit() and discard() act on them. Temporary names carry the
 * writer's process id, by which removeLeftovers() later tells abandoned files from those still
 * being written.
 */
#include "ZAtomicFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Prefix(".orvane-");

// Where a chain of links at path (relative to dir) leads; path itself when it
// is no link.
QByteArray followLinks(int dir, QByteArray path)
{
    // The limit ends a loop of links such as a to b to a; the path reached by then is returned.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::fstatat(dir, path.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char buffer[4096];
        const ssize_t n = ::readlinkat(dir, path.constData(), buffer, sizeof buffer);
        // readlinkat(2) neither terminates the text nor reports truncation, so a full buffer may
        // hold a cut target and is not followed.
        if (n <= 0 || n == ssize_t(sizeof buffer))
            return path;
        const QByteArray to(buffer, int(n));
        // A relative target counts from the link's own folder: docs/a pointing to ../b becomes
        // docs/../b.
        path = to.startsWith('/') ? to : ZPlace::folderOf(path) + '/' + to;
    }
    return path;
}

// Makes the new directory entry survive a crash. Errors are ignored, as the file is already in
// place by then.
void syncFolder(int dir, const QByteArray &folder)
{
    const int fd = ::openat(dir, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// File systems that keep no permission bits or owners refuse them this way.
bool modesUnsupported(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP;
}

// commit() names an unnamed file through /proc/self/fd. Where that is unavailable, open() must use
// a temporary name from the start, or the finished file could not be linked in.
bool procFdUsable()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

}

ZAtomicFile::ZAtomicFile(const ZPlace &place)
    : m_dir(place.folder)
    , m_path(place.name)
{
}

ZAtomicFile::~ZAtomicFile()
{
    discard();
}

bool ZAtomicFile::open()
{
    discard();
    m_target = m_knownNew || m_replaceLink ? m_path : followLinks(m_dir, m_path);
    struct stat old;
    // With m_replaceLink a link counts as the existing entry, even a dangling one. A dangling link
    // that was followed leaves m_existed false, and the file is created where the link leads.
    m_existed = !m_knownNew && ::fstatat(m_dir, m_target.constData(), &old, m_replaceLink ? AT_SYMLINK_NOFOLLOW : 0) == 0;
    if (m_existed && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return false;
    // A link being replaced passes the check above but has no mode or owner worth keeping, so only
    // a regular file sets this.
    m_keepOld = m_existed && S_ISREG(old.st_mode);
    if (m_keepOld) {
        m_oldMode = old.st_mode & 07777;
        m_oldOwner = old.st_uid;
        m_oldGroup = old.st_gid;
    }
    // O_EXCL makes a name already taken a failure here, with no fallback to a temporary.
    if (m_unseen) {
        m_fd = ::openat(m_dir, m_target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_newMode);
        m_direct = m_fd >= 0;
        if (!m_direct)
            return false;
    }
    // Made at its own name, the file needs its folder's name no more.
    if (m_fd < 0)
        m_folder = ZPlace::folderOf(m_target);
    // A fixed temporary name rules out the unnamed way. If O_TMPFILE is refused, m_fd stays -1 and
    // openNamed() takes over.
    if (m_fd < 0 && m_fixedTemporary.isEmpty() && procFdUsable()) {
        m_fd = ::openat(m_dir, m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, m_newMode);
        m_unnamed = m_fd >= 0;
    }
    if (m_fd < 0 && !openNamed())
        return false;
    // Owner before bits: a change of owner clears the set-ID bits.
    mode_t mode = m_haveExactMode ? m_exactMode : m_keepOld ? m_oldMode : mode_t(-1);
    if (m_haveOwner || m_keepOld) {
        const uid_t owner = m_haveOwner ? m_owner : m_oldOwner;
        const gid_t group = m_haveOwner ? m_group : m_oldGroup;
        struct stat now;
        if (::fstat(m_fd, &now) == 0 && (now.st_uid != owner || now.st_gid != group)) {
            // As root the owner comes back; others may still give the group.
            if (::fchown(m_fd, owner, group) != 0)
                (void)::fchown(m_fd, uid_t(-1), group);
        }
        // Looks again at what the change of owner achieved. Exact mode 04755 meant for user 1000
        // becomes 0755 if the file still belongs to user 1001, so the program never runs with the
        // wrong user's rights.
        if (m_haveOwner && mode != mode_t(-1) && ::fstat(m_fd, &now) == 0) {
            if (now.st_uid != owner)
                mode &= ~mode_t(S_ISUID);
            if (now.st_gid != group)
                mode &= ~mode_t(S_ISGID);
        }
    }
    // mode_t(-1) means no mode was asked for or inherited, leaving what open(2) gave. fchmod(2)
    // ignores the umask, so other modes arrive exactly.
    if (mode != mode_t(-1) && ::fchmod(m_fd, mode) != 0 && !modesUnsupported(errno)) {
        discard();
        return false;
    }
    return true;
}

bool ZAtomicFile::openNamed()
{
    if (!m_fixedTemporary.isEmpty()) {
        // A twin left behind by an interrupted rewrite is stale; start it afresh.
        if (::unlinkat(m_dir, m_fixedTemporary.constData(), 0) != 0 && errno != ENOENT)
            return false;
        m_fd = ::openat(m_dir, m_fixedTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_newMode);
        if (m_fd >= 0)
            m_temporary = m_fixedTemporary;
        return m_fd >= 0;
    }
    // Only a name clash is worth another random name; other errors would come back each time.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = temporaryIn(m_folder);
        m_fd = ::openat(m_dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_newMode);
        if (m_fd >= 0) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Needs a successful open(). A short write moves on by what was taken: if 4096 of 10000 bytes go
// out, the loop continues with 5904. After a failure the partial file stays until discard().
bool ZAtomicFile::write(const char *data, qint64 length)
{
    while (length > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
    }
    return true;
}

bool ZAtomicFile::commit()
{
    const bool sync = m_existed || m_syncNew;
    if (m_fd < 0 || (sync && ::fsync(m_fd) != 0))
        return false;
    if (m_direct) {
        // Cleared first, so that a later discard(), the destructor's included, does not delete the
        // finished file.
        m_direct = false;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!closed)
            ::unlinkat(m_dir, m_target.constData(), 0);
        return closed;
    }
    if (m_unnamed) {
        // Following this link with AT_SYMLINK_FOLLOW reaches the open file itself, which gives it
        // a name. If something has appeared at the target meanwhile, the direct link fails and the
        // rename below replaces it.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        // A new file is linked in at its name; one that replaces a file needs a
        // name of its own first, for rename(2) to put it over the old one.
        if (!m_existed && ::linkat(AT_FDCWD, self.constData(), m_dir, m_target.constData(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(m_fd);
            m_fd = -1;
            if (sync)
                syncFolder(m_dir, m_folder);
            return true;
        }
        for (int attempt = 0; attempt < 16 && m_temporary.isEmpty(); ++attempt) {
            const QByteArray name = temporaryIn(m_folder);
            if (::linkat(AT_FDCWD, self.constData(), m_dir, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_temporary = name;
            else if (errno != EEXIST)
                break;
        }
        if (m_temporary.isEmpty())
            return false;
    }
    // Some file systems report a failed write only at close, so the old file is replaced only
    // after close succeeds.
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!closed || ::renameat(m_dir, m_temporary.constData(), m_dir, m_target.constData()) != 0) {
        discard();
        return false;
    }
    m_temporary.clear();
    if (sync)
        syncFolder(m_dir, m_folder);
    return true;
}

// Can be called repeatedly, and does nothing after a successful commit(). Closing an unnamed file
// is enough to make it vanish; the target itself is removed only when it was made directly.
void ZAtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_direct)
        ::unlinkat(m_dir, m_target.constData(), 0);
    m_fd = -1;
    m_unnamed = false;
    m_direct = false;
    if (!m_temporary.isEmpty())
        ::unlinkat(m_dir, m_temporary.constData(), 0);
    m_temporary.clear();
}

bool ZAtomicFile::replace(const QByteArray &path, const QByteArray &data)
{
    ZAtomicFile file(path);
    return file.open() && file.write(data.constData(), data.size()) && file.commit();
}

pid_t ZAtomicFile::temporaryOwner(const QByteArray &name)
{
    if (!name.startsWith(Prefix))
        return 0;
    const int dash = name.indexOf('-', Prefix.size());
    if (dash < 0)
        return 0;
    // Exactly the form temporaryIn() writes, so that a name of the user's own
    // that merely looks alike is never taken for one.
    const QByteArray digits = name.mid(Prefix.size(), dash - Prefix.size());
    const QByteArray suffix = name.mid(dash + 1);
    bool pidOk = false;
    bool suffixOk = false;
    const qint64 pid = digits.toLongLong(&pidOk);
    const quint64 random = suffix.toULongLong(&suffixOk, 36);
    // Printing the numbers again and comparing rejects other spellings: ".orvane-1234-k3" gives
    // 1234, but a pid of "01234" or a suffix of "K3" gives 0. The cast rejects numbers too large
    // for pid_t.
    if (!pidOk || !suffixOk || pid <= 0 || pid_t(pid) != pid || QByteArray::number(pid) != digits
        || QByteArray::number(random, 36) != suffix)
        return 0;
    return pid_t(pid);
}

QByteArray ZAtomicFile::temporaryIn(const QByteArray &folder)
{
    return folder + '/' + Prefix + QByteArray::number(qint64(::getpid())) + '-'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

bool ZAtomicFile::isLeftover(const QByteArray &name)
{
    // Signal 0 only tests for the process. EPERM means it runs under another user, so only ESRCH
    // counts as gone; a reused process id merely keeps the leftover longer.
    const pid_t owner = temporaryOwner(name);
    // Not ours, or its writer may still be at work.
    return owner != 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
}

QList<QByteArray> ZAtomicFile::removeLeftovers(const QByteArray &folder)
{
    QList<QByteArray> folders;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return folders;
    // From here the stream owns dirFd, and closedir() closes it; until then dirFd still serves the
    // calls relative to the folder.
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return folders;
    }
    while (const dirent *e = ::readdir(dir)) {
        if (!isLeftover(e->d_name))
            continue;
        struct stat st;
        // Only this user's own plain files and folders: never a link or a stranger's entry.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
            continue;
        if (S_ISREG(st.st_mode))
            ::unlinkat(dirFd, e->d_name, 0);
        else if (S_ISDIR(st.st_mode))
            folders.append(e->d_name);
    }
    ::closedir(dir);
    return folders;
}
