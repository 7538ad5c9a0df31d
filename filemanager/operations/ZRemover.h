#pragma once

#include "ZTreeEntry.h"

#include <QList>
#include <QString>

#include <functional>

#include <sys/stat.h>

// Deletes files and folder trees with the file-system calls, relative to the
// descriptor of the folder in hand (fstatat, openat with O_NOFOLLOW, unlinkat),
// so that a folder swapped for a link meanwhile can never lead a delete out of
// the tree. Links are removed as links.
class ZRemover
{
public:
    // Called with a folder's path once it has been found to be a folder and
    // before it is opened to be emptied (as the walk's pulse, for those who
    // watch or time the delete).
    using Descend = std::function<void(const QByteArray &path)>;

    // Deletes the file, or the folder with everything in it; true when it is gone.
    static bool DeleteFile(const QString &path, const Descend &entering = {});

    // After a move: deletes exactly the entries that were copied (as walked by
    // the copy), deepest first, and a folder only once it is empty, so whatever
    // appeared meanwhile stays with its folder. An entry that is no longer what
    // was copied (another file in its place, or a file that changed: device,
    // inode, size, modification time) stays too. True when the source is gone.
    // goOn, asked before each entry, may end the delete there: the rest stays.
    using GoOn = std::function<bool()>;
    static bool removeCopied(const QList<ZTreeEntry> &entries, const Descend &entering = {}, const GoOn &goOn = {});

    // The same for a tree whose entries were not kept: the tree at top is
    // walked again beside its copy at copy (each reached one folder at a time,
    // never through a link), and an entry goes only if copied says it was
    // copied as it is now (relative is its path below top, now its lstat) and
    // its copy is there as the same kind of entry: a file of the same size and
    // modification time (to what the copy's file system keeps), a link of the
    // same text. A fixed number of descriptors, whatever the depth.
    using Copied = std::function<bool(const QByteArray &relative, const struct stat &now)>;
    static bool removeCopiedTree(const QByteArray &top, const QByteArray &copy, const Copied &copied,
                                 const GoOn &goOn = {});
};
