/*
 * Reads one folder into a compact list, puts folders before files and answers questions about
 * single entries. read() packs the names, each with its closing zero, into one byte buffer and
 * keeps a small record per entry with offset, length, kind and an ASCII flag. Sorting moves only
 * these records. Entry numbers are positions in the sorted list, so they lose their meaning at the
 * next read().
 */
#include "ZDirListing.h"

#include "ZEntrySorter.h"
#include "ZFileName.h"

#include <QDir>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass as
// ASCII.
bool plainAscii(const char *name, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return false;
    }
    return true;
}

// The kind a panel lists an entry as, or -1 for one it leaves out. Only links
// and entries of unknown type cost a stat.
int kindOf(int dirFd, const char *name, unsigned char type)
{
    struct stat st;
    if (type == DT_UNKNOWN) {
        // Not following links keeps a link recognisable as one, so the code below can look at its
        // target separately.
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return -1;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_DIR)
        return ZDirListing::Folder;
    if (type == DT_REG)
        return ZDirListing::File;
    // Flags of 0 follow the link, so st now describes the target. Sockets, devices and the like
    // leave here without this second call.
    if (type != DT_LNK || fstatat(dirFd, name, &st, 0) != 0)
        return -1; // not listed, or a dangling link
    if (S_ISDIR(st.st_mode))
        return ZDirListing::FolderLink;
    return S_ISREG(st.st_mode) ? ZDirListing::FileLink : -1;
}
}

// The old listing is dropped before the folder is opened, so a failure leaves an empty list.
bool ZDirListing::read(const QString &path, Types types)
{
    m_names.clear();
    m_entries.clear();
    m_folders = 0;
    m_hasParent = false;
    m_path = ZFileName::encode(path);
    DIR *dir = opendir(m_path.constData());
    if (!dir)
        return false;
    if (!m_path.endsWith('/'))
        m_path += '/';
    const int fd = dirfd(dir);
    while (const dirent *de = readdir(dir)) {
        const char *name = de->d_name;
        if (name[0] == '.' && name[1] == '\0')
            continue;
        const int kind = kindOf(fd, name, types == TypesFromStat ? (unsigned char)DT_UNKNOWN : de->d_type);
        if (kind < 0)
            continue;
        const size_t length = strlen(name);
        // An offset is stored instead of a pointer because the buffer may move while it grows; it
        // must be taken before the name is appended.
        const Entry entry{quint32(m_names.size()), quint16(length), quint8(kind), quint8(plainAscii(name, length))};
        m_names.append(name, qsizetype(length + 1));
        m_entries.push_back(entry);
        if (kind == Folder || kind == FolderLink) {
            ++m_folders;
            if (length == 2 && name[0] == '.' && name[1] == '.')
                m_hasParent = true;
        }
    }
    m_entries.shrink_to_fit();
    m_names.squeeze();
    const auto firstFile = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry &e) {
        return e.kind == Folder || e.kind == FolderLink;
    });
    if (m_order.isSorted()) {
        auto folders = m_entries.begin();
        // The ".." entry goes to the front and stays out of the sorted range, so it remains first
        // in whatever order is set.
        if (m_hasParent) {
            folders = std::partition(m_entries.begin(), firstFile, [this](const Entry &e) {
                return e.length == 2 && bytes(e)[0] == '.' && bytes(e)[1] == '.';
            });
        }
        sortRange(fd, folders, firstFile, true);
        sortRange(fd, firstFile, m_entries.end(), false);
    } else {
        auto byCodes = [this](const Entry &a, const Entry &b) { return less(a, b); };
        std::sort(m_entries.begin(), firstFile, byCodes);
        std::sort(firstFile, m_entries.end(), byCodes);
    }
    // Closed only now, as sortRange() still uses the descriptor for its stat calls.
    closedir(dir);
    return true;
}

// The sorter returns positions relative to first: order[0] == 2 puts the third entry in front. An
// entry whose stat fails counts with size and time 0.
void ZDirListing::sortRange(int dirFd, std::vector<Entry>::iterator first, std::vector<Entry>::iterator last,
                            bool folders)
{
    ZEntrySorter sorter(m_order);
    sorter.reserve(size_t(last - first));
    QString name;
    for (auto it = first; it != last; ++it) {
        name = it->ascii ? QString::fromLatin1(bytes(*it), it->length)
                         : ZFileName::decode(QByteArray::fromRawData(bytes(*it), it->length));
        struct stat st;
        // A link counts with its target, as its row shows it.
        const bool known = m_order.needsStatus() && fstatat(dirFd, bytes(*it), &st, 0) == 0;
        // Folders have no size of their own: by size they go by name.
        sorter.add(name, known && !folders ? qint64(st.st_size) : 0, known ? qint64(st.st_mtime) : 0);
    }
    // The copy is needed because writing in place would overwrite entries not yet moved.
    const std::vector<Entry> unsorted(first, last);
    const std::vector<quint32> order = sorter.sorted();
    for (size_t i = 0; i < order.size(); ++i)
        first[qsizetype(i)] = unsorted[order[i]];
}

// For two ASCII names byte order equals the character order of QString, so nothing is decoded;
// "ab" comes before "abc" as the shorter one.
bool ZDirListing::less(const Entry &a, const Entry &b) const
{
    if (a.ascii && b.ascii) {
        const int common = memcmp(bytes(a), bytes(b), qMin(a.length, b.length));
        return common != 0 ? common < 0 : a.length < b.length;
    }
    return ZFileName::decode(QByteArray(bytes(a), a.length)) < ZFileName::decode(QByteArray(bytes(b), b.length));
}

QString ZDirListing::name(int entry) const
{
    const Entry &e = m_entries[size_t(entry)];
    if (e.ascii)
        return QString::fromLatin1(bytes(e), e.length);
    return ZFileName::decode(QByteArray(bytes(e), e.length));
}

// Compares the encoded bytes, not the decoded text, and gives -1 if nothing matches.
int ZDirListing::find(const QByteArray &name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        if (e.length == name.size() && memcmp(bytes(e), name.constData(), e.length) == 0)
            return int(i);
    }
    return -1;
}

// Asks the file system anew and returns false, with facts untouched, if the entry is gone or has
// changed between folder and file since the listing. Links count with their target.
bool ZDirListing::facts(int entry, Facts &facts) const
{
    const Entry &e = m_entries[size_t(entry)];
    const QByteArray path = m_path + QByteArray::fromRawData(bytes(e), e.length);
    struct stat st;
    const bool folder = e.kind == Folder || e.kind == FolderLink;
    if (stat(path.constData(), &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return false;
    facts.size = folder ? 0 : qint64(st.st_size);
    facts.mtime = st.st_mtime;
    // Execute permission for this process; access() only where a mode bit allows it.
    facts.executable = !folder && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
                       && faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) == 0;
    return true;
}

bool ZDirListing::readable(const QString &path)
{
    DIR *dir = opendir(ZFileName::encode(path).constData());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

// Cleans the text of the path only, so "/a/b/.." becomes "/a" without resolving links.
QString ZDirListing::absolutePath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// 1023 gives "1023 b" and 1536 gives "1.50 Kb". Rounding comes after the unit is chosen, so
// 1048575 shows as "1024.00 Kb".
QString ZDirListing::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 b").arg(bytes);
    if (bytes < 1048576)
        return QString::asprintf("%.2f Kb", double(float(bytes) / 1024.0f));
    return QString::asprintf("%.2f Mb", double(float(bytes) / 1048576.0f));
}
