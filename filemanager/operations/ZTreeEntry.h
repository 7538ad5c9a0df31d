#pragma once

#include <QByteArray>

// One entry of a walked folder tree, with its path in native bytes so that no
// name is changed on its way through the program.
struct ZTreeEntry
{
    enum Kind { Folder, File, Other };

    QByteArray path;     // full path as reached from the top of the walk
    QByteArray relative; // path below the top, empty for the top folder itself
    Kind kind = Other;   // after following links: folder, regular file, or anything else
    qint64 size = 0;     // regular files only
    bool link = false;   // the entry itself is a symbolic link
    bool belowLink = false; // reached through a followed link below the top
};
