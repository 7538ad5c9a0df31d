#include "ZTreeWalk.h"

#include "ZFileId.h"
#include "ZFileName.h"

#include <QDebug>
#include <QStringBuilder>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Listed
{
    QByteArray name;
    QString key; // only where some name of the folder is not plain ASCII
    unsigned char type;
    ino_t ino;
    quint64 head = 0; // ASCII names: the first eight bytes in lower case, as one number
};

bool byName(const Listed &a, const Listed &b)
{
    const int c = QString::compare(a.key, b.key, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.name < b.name;
}

// What a folder's names are made of, for the cheapest order that is still
// the case-insensitive one.
enum Letters { Lower, Ascii, Other };

Letters lettersOf(const QByteArray &name)
{
    Letters letters = Lower;
    for (const char c : name) {
        if (uchar(c) >= 0x80)
            return Other;
        if (c >= 'A' && c <= 'Z')
            letters = Ascii;
    }
    return letters;
}

// Without capitals or other letters, case plays no part: the bytes give the order.
bool byBytes(const Listed &a, const Listed &b)
{
    return a.head != b.head ? a.head < b.head : a.name < b.name;
}

int asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : uchar(c);
}

// Most names differ within their first bytes: compared as one number they
// are ordered without a look at the rest. A name holds no zero byte, so a
// shorter one comes first as it does byte by byte.
quint64 headOf(const QByteArray &name)
{
    quint64 head = 0;
    for (qsizetype i = 0; i < 8; ++i)
        head = head << 8 | quint64(i < name.size() ? asciiLower(name.at(i)) : 0);
    return head;
}

// The order byName gives, for names that are all ASCII, without making a
// text of each.
bool byAsciiName(const Listed &a, const Listed &b)
{
    if (a.head != b.head)
        return a.head < b.head;
    const qsizetype n = qMin(a.name.size(), b.name.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = asciiLower(a.name.at(i));
        const int y = asciiLower(b.name.at(i));
        if (x != y)
            return x < y;
    }
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
}

bool sameObject(const struct stat &a, const struct stat &b)
{
    return ZFileId::of(a) == ZFileId::of(b);
}

// Opens the folder name of the folder at parent, which must still be the one
// listed as expected.
int openFolder(int parent, const QByteArray &name, bool follow, const struct stat &expected)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    const int fd = ::openat(parent, name.constData(), flags);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !sameObject(st, expected))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

ZFileId idOf(int fd)
{
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 ? ZFileId::of(st) : ZFileId();
}

}

ZTreeWalk::ZTreeWalk(const QByteArray &top, Links links, const Pulse &pulse, QSet<ZFileId> *walked)
    : m_links(links)
    , m_pulse(pulse)
    , m_walked(walked ? walked : &m_ownWalked)
{
    start(top);
}

ZTreeWalk::ZTreeWalk(const QByteArray &top, Links links, const Pulse &pulse, QSet<ZFileId> *walked,
                     const Visit &visit, Files files)
    : m_links(links)
    , m_files(files)
    , m_pulse(pulse)
    , m_visit(visit)
    , m_keep(false)
    , m_walked(walked ? walked : &m_ownWalked)
{
    start(top);
}

bool ZTreeWalk::take(ZTreeEntry &entry)
{
    if (m_stopped)
        return false;
    if (m_keep)
        m_entries.append(entry);
    else if (m_visit && !m_visit(entry))
        m_stopped = true;
    if (m_stopped)
        m_complete = false;
    return !m_stopped;
}

void ZTreeWalk::start(const QByteArray &top)
{
    struct stat st;
    struct stat lst;
    if (::stat(top.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ::lstat(top.constData(), &lst) != 0) {
        m_complete = false;
        return;
    }
    ZTreeEntry self;
    self.path = top;
    self.kind = ZTreeEntry::Folder;
    self.link = S_ISLNK(lst.st_mode);
    self.describe(lst);
    self.mode = st.st_mode & 07777;
    if (!take(self))
        return;
    int fd = openFolder(AT_FDCWD, top, true, st);
    if (fd < 0) {
        m_complete = false;
        m_missed.append(top);
        return;
    }
    const ZFileId id = ZFileId::of(st);
    m_walked->insert(id);
    m_ancestors.append(id);
    walk(&fd, st.st_dev, top, QByteArray(), false);
    if (fd >= 0)
        ::close(fd);
}

void ZTreeWalk::walk(int *fd, dev_t dev, const QByteArray &path, const QByteArray &relative, bool belowLink)
{
    bool opened = false;
    // Only a walk that gives its entries out keeps their order: totals need none.
    const bool ordered = m_keep || m_visit;
    const QList<Child> listed = children(*fd, &opened);
    if (!opened) {
        m_complete = false;
        m_missed.append(path);
        return;
    }
    QList<Listed> names;
    names.reserve(listed.size());
    Letters letters = Lower;
    for (const Child &c : listed) {
        names.append({c.name, QString(), c.type, c.ino});
        if (ordered && letters != Other)
            letters = qMax(letters, lettersOf(c.name));
    }
    for (Listed &n : names) {
        if (ordered && letters == Other)
            n.key = ZFileName::decode(n.name);
        else if (ordered)
            n.head = headOf(n.name);
    }
    if (ordered)
        std::sort(names.begin(), names.end(), letters == Lower ? byBytes : letters == Ascii ? byAsciiName : byName);

    QList<ZTreeEntry> files;
    files.reserve(names.size());
    for (const Listed &n : std::as_const(names)) {
        if (m_pulse && ++m_sincePulse >= 64) {
            m_sincePulse = 0;
            if (!m_pulse()) {
                m_stopped = true;
                m_complete = false;
                return;
            }
        }
        if (m_stopped)
            return;
        ZTreeEntry entry;
        entry.path = path % '/' % n.name;
        entry.relative = relative.isEmpty() ? n.name : QByteArray(relative % '/' % n.name);
        entry.leaf = n.name;
        entry.belowLink = belowLink;
        if (n.type == DT_REG && m_files == ListedFiles) {
            // Opened next, and only as the file listed here (O_NOFOLLOW, this identity).
            entry.kind = ZTreeEntry::File;
            entry.dev = dev;
            entry.ino = n.ino;
            files.append(entry);
            continue;
        }
        struct stat lst;
        if (::fstatat(*fd, n.name.constData(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing: nothing left to copy of it
        entry.describe(lst);
        entry.link = S_ISLNK(lst.st_mode);
        if (entry.link && m_links == KeepLinks) {
            entry.kind = ZTreeEntry::Link;
            files.append(entry);
            continue;
        }
        struct stat st = lst;
        if (entry.link && ::fstatat(*fd, n.name.constData(), &st, 0) != 0) {
            files.append(entry); // a dangling link
            continue;
        }
        entry.mode = st.st_mode & 07777;
        if (S_ISDIR(st.st_mode)) {
            const ZFileId id = ZFileId::of(st);
            if (m_ancestors.contains(id)) {
                m_complete = false; // a link back up the tree
                m_missed.append(entry.path);
                continue;
            }
            if (entry.link && m_walked->contains(id)) {
                entry.kind = ZTreeEntry::Link; // its folder is copied once already
                files.append(entry);
                continue;
            }
            entry.kind = ZTreeEntry::Folder;
            if (!take(entry))
                return;
            int child = openFolder(*fd, n.name, entry.link, st);
            if (child < 0) {
                m_complete = false;
                m_missed.append(entry.path);
                continue;
            }
            m_walked->insert(id);
            m_ancestors.append(id);
            // Deep down, this folder is closed while the sub-folder is walked
            // and opened again through its "..": a fixed number stay open.
            const bool shut = m_ancestors.size() > OpenLevels && !entry.link;
            const ZFileId self = shut ? idOf(*fd) : ZFileId();
            if (shut) {
                ::close(*fd);
                *fd = -1;
            }
            walk(&child, st.st_dev, entry.path, entry.relative, belowLink || entry.link);
            m_ancestors.removeLast();
            if (shut && child >= 0) {
                *fd = ::openat(child, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (*fd >= 0 && idOf(*fd) != self) {
                    ::close(*fd);
                    *fd = -1;
                }
            }
            if (child >= 0)
                ::close(child);
            if (*fd < 0) { // moved away meanwhile: the rest of this folder is not reached
                m_complete = false;
                m_missed.append(path);
                break;
            }
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            entry.kind = ZTreeEntry::File;
            entry.size = st.st_size;
            m_size += st.st_size;
            m_allocated += qMin<qint64>(st.st_size, qint64(st.st_blocks) * 512);
        } else if (S_ISFIFO(st.st_mode)) {
            entry.kind = ZTreeEntry::Fifo;
        } else {
            entry.kind = ZTreeEntry::Special;
        }
        files.append(entry);
    }
    for (ZTreeEntry &file : files) {
        if (!take(file))
            return;
    }
}

qint64 ZTreeWalk::GetFolderSize(const QString &path)
{
    const qint64 total = ZTreeWalk(ZFileName::encode(path)).totalSize();
    traceSize(total);
    return total;
}

void ZTreeWalk::traceSize(qint64 total)
{
    qDebug().noquote() << QStringLiteral("FolderSize: %1").arg(total);
}

QStringList ZTreeWalk::GetFilesInFolder(const QString &path)
{
    QStringList list;
    const ZTreeWalk walk(ZFileName::encode(path));
    for (const ZTreeEntry &e : walk.entries())
        list.append(ZFileName::decode(e.kind == ZTreeEntry::Folder ? e.path + "/.." : e.path));
    return list;
}

QList<QByteArray> ZTreeWalk::childNames(const QByteArray &path, bool *opened)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QList<QByteArray> names = childNames(fd, opened);
    if (fd >= 0)
        ::close(fd);
    return names;
}

QList<QByteArray> ZTreeWalk::childNames(int fd, bool *opened)
{
    QList<QByteArray> names;
    for (const Child &c : children(fd, opened))
        names.append(c.name);
    return names;
}

QList<ZTreeWalk::Child> ZTreeWalk::children(int fd, bool *opened)
{
    QList<Child> list;
    const int own = fd >= 0 ? ::dup(fd) : -1;
    DIR *dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (opened)
        *opened = dir != nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return list;
    }
    ::rewinddir(dir);
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            list.append({name, e->d_type, e->d_ino});
    }
    ::closedir(dir);
    return list;
}
