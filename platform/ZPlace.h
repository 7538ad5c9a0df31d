#pragma once

#include <QByteArray>

#include <fcntl.h>

// A file named relative to an open folder, for the *at() calls: a deep tree is
// then reached one name at a time instead of walking its whole path for every
// call. A plain path is the place relative to the working folder, so a path
// converts to a place.
struct ZPlace
{
    ZPlace(const QByteArray &path) : name(path) {}
    ZPlace(int folder, const QByteArray &name) : folder(folder), name(name) {}

    const char *path() const { return name.constData(); }

    // The folder part of a name, relative to the same folder: "/" for an
    // entry of the root, "." for a bare name.
    static QByteArray folderOf(const QByteArray &name)
    {
        const int slash = name.lastIndexOf('/');
        return slash > 0 ? name.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    }

    int folder = AT_FDCWD;
    QByteArray name;
};
