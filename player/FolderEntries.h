#pragma once

#include "ZSortOrder.h"

#include <QByteArray>
#include <QList>

#include <dirent.h>

// The entries of one folder as the picker offers them: sub-folders and regular
// files (links followed), each as its bytes; hidden entries, entries whose
// status cannot be read and special files are left out. Unsorted, they come
// in the order the file system lists them; in any other order the folders come
// first, then the files, each sorted (names shown decoded from UTF-8).
class FolderEntries
{
public:
    struct Entry
    {
        QByteArray name;
        bool folder = false;
    };

    // Reads dir to its end; the caller closes it.
    static QList<Entry> read(DIR *dir, ZSortOrder order);
};
