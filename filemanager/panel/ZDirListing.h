#pragma once

#include "ZSortOrder.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Reads one folder for a panel with the POSIX directory calls: one pass of
// readdir for names and kinds, a stat only where the file system does not tell
// the kind or the entry is a link (its target decides folder or file). Sizes,
// times and the execute permission are read per entry when asked for (facts()),
// so a folder of a million entries is listed without a stat each. Entries are
// kept compactly: the names in one buffer, eight bytes of facts per entry.
// Folders come first, then files, each sorted by plain character codes, or in
// the order set (the parent entry ".." then heads the folders).
class ZDirListing
{
public:
    enum Kind : quint8 { Folder, FolderLink, File, Executable, FileLink };
    enum Types { TypesFromFolder, TypesFromStat };

    struct Facts
    {
        qint64 size = 0;  // bytes; a link's target size
        qint64 mtime = 0; // seconds since the epoch
        bool executable = false; // a regular file this process may run
    };

    // False when path cannot be read as a folder (missing, not a folder, no
    // permission); the listing is then empty. "." is skipped; ".." is kept when
    // the file system reports it. Entries that are neither folders nor regular
    // files (devices, pipes, sockets, dangling links) are left out.
    // TypesFromStat ignores the kinds the folder reports, as on a file system
    // that reports none.
    bool read(const QString &path, Types types = TypesFromFolder);
    // The order of the next read(); sizes and dates, where the order needs
    // them, are read then, once per entry.
    void setOrder(ZSortOrder order) { m_order = order; }

    int count() const { return int(m_entries.size()); }
    // Entries [0, folderCount()) are folders, the rest files.
    int folderCount() const { return m_folders; }
    QString name(int entry) const;
    // Folder, FolderLink, File or FileLink; Executable comes from facts().
    Kind kind(int entry) const { return Kind(m_entries[size_t(entry)].kind); }
    bool isFolder(int entry) const { return entry < m_folders; }
    // The entry named name (as encoded by ZFileName), or -1.
    int find(const QByteArray &name) const;
    // Size, time and execute permission as they are now; false when the entry
    // is gone or has changed into something not listed.
    bool facts(int entry, Facts &facts) const;

    bool hasParentEntry() const { return m_hasParent; }
    // Whether read() would find path a folder it may list.
    static bool readable(const QString &path);
    // The folder as an absolute path with ".", ".." and doubled slashes resolved.
    static QString absolutePath(const QString &path);

    // "%d b" below 1024, "%.2f Kb" below 1048576, "%.2f Mb" above; 64-bit sizes.
    static QString sizeText(qint64 bytes);

private:
    struct Entry
    {
        quint32 offset; // of the name in m_names
        quint16 length;
        quint8 kind;
        quint8 ascii; // the name is plain ASCII: byte order is character order
    };
    bool less(const Entry &a, const Entry &b) const;
    void sortRange(int dirFd, std::vector<Entry>::iterator first, std::vector<Entry>::iterator last, bool folders);
    const char *bytes(const Entry &e) const { return m_names.constData() + e.offset; }

    QByteArray m_names; // every name, each ended by a NUL for the *at() calls
    std::vector<Entry> m_entries;
    // The folder with a trailing "/"; no descriptor is kept open, so a listed
    // memory card can still be unmounted.
    QByteArray m_path;
    int m_folders = 0;
    bool m_hasParent = false;
    ZSortOrder m_order;
};
