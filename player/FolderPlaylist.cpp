/*
 * Builds the list of files beside a given one and moves an index through it. Once around() has
 * run, the list holds at least that file and the index is valid.
 */
#include "FolderPlaylist.h"

#include "FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

FolderPlaylist FolderPlaylist::around(const QByteArray &file, ZSortOrder order)
{
    FolderPlaylist list;
    const qsizetype slash = file.lastIndexOf('/');
    // "/a/b.avi" gives folder "/a" and prefix "/a/"; for "/b.avi" the part before the slash is
    // empty, so "/" stands in.
    const QByteArray folder = slash <= 0 ? QByteArray("/") : file.left(slash);
    const QByteArray prefix = slash < 0 ? QByteArray() : file.left(slash + 1);
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            close(fd);
    } else {
        for (const FolderEntries::Entry &e : FolderEntries::read(dir, order)) {
            if (!e.folder)
                list.m_files.append(prefix + e.name);
        }
        closedir(dir);
    }
    list.m_index = list.m_files.indexOf(file);
    // A file the listing leaves out, such as a hidden one, goes first.
    if (list.m_index < 0) {
        list.m_files.prepend(file);
        list.m_index = 0;
    }
    return list;
}

bool FolderPlaylist::hasStep(int delta) const
{
    const qsizetype to = m_index + delta;
    return m_index >= 0 && to >= 0 && to < m_files.size();
}

QByteArray FolderPlaylist::step(int delta)
{
    if (!hasStep(delta))
        return {};
    m_index += delta;
    return current();
}
