#pragma once

#include "ZTreeEntry.h"

#include <QList>
#include <QString>

#include <functional>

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
};
