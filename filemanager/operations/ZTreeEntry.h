#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

// One entry of a walked folder tree, with its path in native bytes so that no
// name is changed on its way through the program.
struct ZTreeEntry
{
    enum Kind {
        Folder,
        File,
        Fifo,    // recreated, never opened
        Link,    // copied as a link: a folder walked already, or any link of a move
        Special, // sockets and device nodes: never copied
        Other    // a dangling link, or gone since it was listed
    };

    QByteArray path;     // full path as reached from the top of the walk
    QByteArray relative; // path below the top, empty for the top folder itself
    QByteArray leaf;     // its last name, where the walk gave it (else taken from relative)
    Kind kind = Other;   // after following links, unless the link is kept as a link
    qint64 size = 0;     // regular files only
    bool link = false;   // the entry itself is a symbolic link
    bool belowLink = false; // reached through a followed link below the top
    // The entry itself (a link, not what it leads to), as it was when walked or
    // copied, so that a move deletes only what is still the same.
    dev_t dev = 0;
    ino_t ino = 0;
    qint64 mtimeNs = 0;
    qint64 ownSize = 0;
    mode_t mode = 0;     // permission bits, after following links
    nlink_t names = 1;   // the entry's own number of hard links
    uid_t uid = 0;       // the entry's own owner and group
    gid_t gid = 0;
    nlink_t links = 1;   // its names, in the tree and out of it

    // The entry's own name, and the path below the top of the folder it is in
    // (empty for the top's own entries).
    QByteArray name() const { return leaf.isNull() ? relative.mid(relative.lastIndexOf('/') + 1) : leaf; }
    QByteArray parentRelative() const
    {
        const int slash = relative.lastIndexOf('/');
        return slash < 0 ? QByteArray() : relative.left(slash);
    }

    // Takes the entry's identity, time and size from its own lstat.
    void describe(const struct stat &own)
    {
        dev = own.st_dev;
        ino = own.st_ino;
        mtimeNs = qint64(own.st_mtim.tv_sec) * 1000000000 + own.st_mtim.tv_nsec;
        ownSize = own.st_size;
        names = own.st_nlink;
        uid = own.st_uid;
        gid = own.st_gid;
        links = own.st_nlink;
    }
};
