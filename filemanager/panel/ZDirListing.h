#pragma once

#include <QString>
#include <QVector>

// Reads one folder for a panel with the POSIX directory calls: one pass of
// readdir, one stat only where the entry's kind, size or time is needed. Entries
// come back as folders and files, each sorted by plain character codes.
class ZDirListing
{
public:
    enum Kind : quint8 { Folder, FolderLink, File, Executable, FileLink };

    struct Entry
    {
        QString name;
        qint64 size = 0;   // bytes; a link's target size
        qint64 mtime = 0;  // seconds since the epoch
        Kind kind = File;
    };

    // False when path cannot be read as a folder (missing, not a folder, no
    // permission); the lists are then empty. "." is skipped; ".." is kept when
    // the file system reports it. Entries that are neither folders nor regular
    // files (devices, pipes, sockets, dangling links) are left out.
    // withTimes: also fill mtime for folders (files always get size and time).
    bool read(const QString &path, bool withTimes);

    const QVector<Entry> &folders() const { return m_folders; }
    const QVector<Entry> &files() const { return m_files; }
    bool hasParentEntry() const { return m_hasParent; }
    // Whether read() would find path a folder it may list.
    static bool readable(const QString &path);
    // The folder as an absolute path with ".", ".." and doubled slashes resolved.
    static QString absolutePath(const QString &path);

    // "%d b" below 1024, "%.2f Kb" below 1048576, "%.2f Mb" above; 64-bit sizes.
    static QString sizeText(qint64 bytes);

private:
    QVector<Entry> m_folders;
    QVector<Entry> m_files;
    bool m_hasParent = false;
};
