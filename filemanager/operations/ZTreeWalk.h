#pragma once

#include "ZFileId.h"
#include "ZTreeEntry.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

// Walks a folder tree once, working relative to the descriptors of the folders
// it lists, so that a folder swapped for a link while it walks cannot lead it
// out of the tree, and a tree of any depth is walked with a fixed number of
// descriptors. Links to folders are followed as the copy does, each real
// folder at most once (a later link to one already walked is kept as a link),
// and never into a folder that is already on the way down (a link cycle). Every
// folder is listed before its contents: first its sub-trees, then its other
// entries, each group in case-insensitive name order; hidden names included.
class ZTreeWalk
{
public:
    enum Links { FollowLinks, KeepLinks };
    // A walk that is to copy regular files opens each of them anyway: there it
    // takes the type the folder listing gives (ListedFiles) and leaves the
    // file's state (size, times, owner, links) to whoever opens it; such an
    // entry knows only its kind, its name and its identity.
    enum Files { LookAtFiles, ListedFiles };
    // Called now and then while the walk goes on; false stops it.
    using Pulse = std::function<bool()>;

    // Given each entry in walk order as it is reached; false stops the walk.
    using Visit = std::function<bool(ZTreeEntry &entry)>;

    explicit ZTreeWalk(const QByteArray &top, Links links = FollowLinks, const Pulse &pulse = {},
                       QSet<ZFileId> *walked = nullptr);
    // The same walk without keeping the entries (entries() stays empty): each
    // goes to visit as it is reached, or, without visit, only the totals and
    // the folders missed are kept. What the walk holds is then the names of
    // one folder per level, however large the tree.
    ZTreeWalk(const QByteArray &top, Links links, const Pulse &pulse, QSet<ZFileId> *walked, const Visit &visit,
              Files files = LookAtFiles);

    const QList<ZTreeEntry> &entries() const { return m_entries; }
    qint64 totalSize() const { return m_size; }
    // What the files take on the disk: holes take nothing.
    qint64 allocatedSize() const { return m_allocated; }
    // False when some folder could not be read, a link cycle was cut or the
    // walk was stopped: the entries then do not cover the whole tree.
    bool complete() const { return m_complete; }
    bool stopped() const { return m_stopped; }
    // The folders whose contents are missing from the entries (unreadable, a
    // link back up the tree).
    const QList<QByteArray> &missed() const { return m_missed; }

    // The total size of the files in the tree at path.
    static qint64 GetFolderSize(const QString &path);
    // The diagnostic line of a folder's size.
    static void traceSize(qint64 total);
    // The tree at path as full paths; each folder is represented by a marker
    // entry, its path followed by "/..", listed before its files.
    static QStringList GetFilesInFolder(const QString &path);
    // The names in the folder at path, without "." and ".."; opened is false
    // when the folder could not be read.
    static QList<QByteArray> childNames(const QByteArray &path, bool *opened = nullptr);
    // The same for an open folder; fd stays open.
    static QList<QByteArray> childNames(int fd, bool *opened = nullptr);
    // A name with the type the folder listing gives for it (a dirent DT_ value,
    // DT_UNKNOWN where the file system does not tell), no call per entry.
    struct Child
    {
        QByteArray name;
        unsigned char type;
        ino_t ino;
    };
    static QList<Child> children(int fd, bool *opened = nullptr);

private:
    void start(const QByteArray &top);
    // Folders held open on the way down; deeper ones are opened again through "..".
    static constexpr int OpenLevels = 16;
    // *fd is -1 afterwards when the folder could not be reached again.
    // dev is the device of the folder at *fd.
    void walk(int *fd, dev_t dev, const QByteArray &path, const QByteArray &relative, bool belowLink);
    // The entry is reached: kept, or given to the visit; false once the walk stops.
    bool take(ZTreeEntry &entry);

    Links m_links;
    Files m_files = LookAtFiles;
    Pulse m_pulse;
    Visit m_visit;
    bool m_keep = true;
    QSet<ZFileId> m_ownWalked;
    QSet<ZFileId> *m_walked;
    QList<ZTreeEntry> m_entries;
    QList<QByteArray> m_missed;
    QList<ZFileId> m_ancestors; // identities of the folders on the way down
    qint64 m_size = 0;
    qint64 m_allocated = 0;
    int m_sincePulse = 0;
    bool m_complete = true;
    bool m_stopped = false;
};
