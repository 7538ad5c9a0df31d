/*
 * Reads a directory stream into folders and regular files, along with the size and time that
 * sorting needs. The two kinds are gathered apart and sorted apart, so that folders can be put
 * first.
 */
#include "FolderEntries.h"

#include "ZEntrySorter.h"

#include <QString>

#include <algorithm>

#include <sys/stat.h>

namespace {
struct Found
{
    FolderEntries::Entry entry;
    qint64 size;
    qint64 mtime;
};

QList<FolderEntries::Entry> sorted(const QList<Found> &found, ZSortOrder order)
{
    ZEntrySorter sorter(order);
    sorter.reserve(size_t(found.size()));
    for (const Found &f : found)
        sorter.add(QString::fromUtf8(f.entry.name), f.size, f.mtime);
    QList<FolderEntries::Entry> out;
    out.reserve(found.size());
    // The sorter hands back positions in the order of adding, which index found directly.
    for (quint32 i : sorter.sorted())
        out.append(found.at(qsizetype(i)).entry);
    return out;
}
}

QList<FolderEntries::Entry> FolderEntries::read(DIR *dir, ZSortOrder order)
{
    const int fd = dirfd(dir);
    QList<Found> folders, files;
    while (const dirent *e = readdir(dir)) {
        // The leading dot also rules out "." and "..".
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        // Without AT_SYMLINK_NOFOLLOW a link counts as its target, and one that leads nowhere
        // fails here and is skipped.
        if (fstatat(fd, e->d_name, &st, 0) != 0)
            continue;
        const bool folder = S_ISDIR(st.st_mode);
        if (!folder && !S_ISREG(st.st_mode))
            continue;
        const Found f{{QByteArray(e->d_name), folder}, folder ? 0 : qint64(st.st_size), qint64(st.st_mtime)};
        // Unsorted, one list keeps the file system's order.
        (folder && order.isSorted() ? folders : files).append(f);
    }
    if (!order.isSorted())
        return sorted(files, order);
    return sorted(folders, order) + sorted(files, order);
}
