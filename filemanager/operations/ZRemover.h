#pragma once

#include "ZTreeEntry.h"

#include <QList>
#include <QString>

// Deletes files and folder trees with the file-system calls. Links are
// removed as links: nothing outside the tree is ever reached through one.
class ZRemover
{
public:
    // Deletes the file, or the folder with everything in it; true when it is gone.
    static bool DeleteFile(const QString &path);

    // After a move: deletes exactly the entries that were copied (as walked by
    // the copy), deepest first, and a folder only once it is empty, so whatever
    // appeared meanwhile stays with its folder. True when the source is gone.
    static bool removeCopied(const QList<ZTreeEntry> &entries);

private:
    static bool removeTree(const QByteArray &path);
};
