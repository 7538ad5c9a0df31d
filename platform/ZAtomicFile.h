#pragma once

#include "ZPlace.h"

#include <QByteArray>
#include <QList>

#include <sys/types.h>

// Replaces one file so that it holds its old contents or its new ones, never a
// part: the new contents go to a file of their own in the same folder, which is
// synced and then put in the file's place, and the folder is synced after.
//
// - The new file is created exclusively: unnamed (O_TMPFILE, linked in when
//   complete) where the file system allows it, so that a killed writer leaves
//   nothing behind; else under a temporary name, the fixed one given with
//   setTemporaryName or one that temporaryOwner() recognises.
// - A symbolic link at the path stays a link: the file it leads to is replaced.
// - The path may be named relative to an open folder (ZPlace), which must stay
//   open while the file is written.
// - A new file gets newMode less the umask (through open(2), the process-wide
//   umask is never changed); a file replaced keeps its permission bits and,
//   where the process may set them, its owner and group. A file system that
//   keeps no modes (FAT through FUSE: ENOSYS, EPERM) still gets the contents.
class ZAtomicFile
{
public:
    explicit ZAtomicFile(const ZPlace &place);
    ~ZAtomicFile(); // discards what was not committed
    ZAtomicFile(const ZAtomicFile &) = delete;
    ZAtomicFile &operator=(const ZAtomicFile &) = delete;

    void setTemporaryName(const QByteArray &path) { m_fixedTemporary = path; }
    void setNewMode(mode_t mode) { m_newMode = mode; }
    // The mode the file gets whether it existed or not.
    void setExactMode(mode_t mode) { m_exactMode = mode; m_haveExactMode = true; }
    // The owner and group the file gets where the process may give them; a
    // set-user-ID or set-group-ID bit of the exact mode stays only with the
    // owner or group it was for.
    void setOwner(uid_t owner, gid_t group) { m_owner = owner; m_group = group; m_haveOwner = true; }
    // Off: a new file is not synced on its own (a copier that syncs the whole
    // file system once, before it deletes anything, saves a sync per file). A
    // file that replaces another is always synced.
    void setSyncNewFile(bool on) { m_syncNew = on; }
    // The caller knows nothing is at the path (it made the folder itself), so
    // the path is not looked at again; should something have come meanwhile,
    // it is replaced like an old file.
    void setKnownNew() { m_knownNew = true; }
    // The folder is one nobody looks into yet (a copy gives it its name once it
    // is filled), so the file is made at its own name at once, and is removed
    // again when it is discarded. Implies setKnownNew().
    void setInUnseenFolder() { m_knownNew = true; m_unseen = true; }
    // A link at the path is replaced as an entry, never written through (a
    // copier's target, where a link may lead anywhere).
    void setReplaceLink() { m_replaceLink = true; }

    // The file whose place is taken, after links; false when there is a folder
    // or another non-regular file at the path, or the new file cannot be made.
    bool open();
    int handle() const { return m_fd; }
    bool write(const char *data, qint64 length);
    // Syncs the new file, puts it in place and syncs the folder.
    bool commit();
    void discard();

    // Writes data in one go.
    static bool replace(const QByteArray &path, const QByteArray &data);

    // The process id a leftover temporary name of this class carries, or 0 when
    // the name is not one.
    static pid_t temporaryOwner(const QByteArray &name);
    // The name is a temporary of a writer that no longer runs.
    static bool isLeftover(const QByteArray &name);
    // A temporary name for a new entry in folder, one that isLeftover() knows
    // once this process has ended.
    static QByteArray temporaryIn(const QByteArray &folder);
    // Removes, in folder, the temporary files left by writers that no longer
    // run; returns the names of such folders (real folders of this user), for
    // the caller that made them to remove.
    static QList<QByteArray> removeLeftovers(const QByteArray &folder);

private:
    bool openNamed();

    int m_dir; // the folder m_path and every name below are relative to
    QByteArray m_path;
    QByteArray m_target; // m_path after links
    QByteArray m_folder;
    QByteArray m_fixedTemporary;
    QByteArray m_temporary; // the named temporary, when there is one
    mode_t m_newMode = 0666;
    mode_t m_exactMode = 0;
    bool m_haveExactMode = false;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    bool m_haveOwner = false;
    bool m_syncNew = true;
    bool m_knownNew = false;
    bool m_unseen = false;
    bool m_replaceLink = false;
    bool m_direct = false; // made at its own name, in an unseen folder
    bool m_existed = false; // something is at the name: the new file is renamed over it
    bool m_keepOld = false;  // a file whose owner and bits the new one takes
    uid_t m_oldOwner = 0;
    gid_t m_oldGroup = 0;
    mode_t m_oldMode = 0;
    int m_fd = -1;
    bool m_unnamed = false;
};
