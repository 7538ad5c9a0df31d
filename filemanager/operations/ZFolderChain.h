#pragma once

#include "ZPlace.h"
#include "ZTreeEntry.h"

#include <QByteArray>
#include <QList>

// The folders a tree copy is in, from the top of the tree down to the one being
// filled, each held open on the source side and on the target side. Entries
// are then reached by their own names from their folders' descriptors, so no
// call walks a deep path again. A level that could not be opened (or lies
// deeper than the descriptors kept) is reached by full paths, as before.
class ZFolderChain
{
public:
    ZFolderChain() = default;
    ~ZFolderChain();
    ZFolderChain(const ZFolderChain &) = delete;
    ZFolderChain &operator=(const ZFolderChain &) = delete;

    // Leaves the folders that do not hold entry, which comes in walk order.
    void reach(const ZTreeEntry &entry);
    // Where entry is read from and where it goes (target is its full path).
    ZPlace source(const ZTreeEntry &entry) const;
    ZPlace target(const ZTreeEntry &entry, const QByteArray &target) const;
    // The folder entry, at from, was made or found at to (never through a
    // link): its entries follow.
    void enter(const ZTreeEntry &entry, const ZPlace &from, const ZPlace &to);

    // Descriptors kept for the levels nearest the top (two per level).
    static constexpr int MaxLevels = 256;

private:
    struct Level
    {
        QByteArray relative; // the folder's path below the top
        int source = -1;
        int target = -1;
    };
    void leave();

    QList<Level> m_levels;
};
