#pragma once

#include "ZFileId.h"
#include "ZPlace.h"
#include "ZTreeEntry.h"

#include <QByteArray>
#include <QList>

#include <functional>

// The folders a tree copy is in, from the top of the tree down to the one being
// filled, on the source side and on the target side. Entries are reached by
// their own names from their folders' descriptors, so no call walks a path
// again and a tree of any depth is copied. Only the deepest OpenLevels folders
// are held open (and any folder reached through a link): a folder further up
// is opened again through ".." of the one below when the copy climbs back to
// it, and only if it is still the folder that was left.
class ZFolderChain
{
public:
    // Called with the descriptors of the source folder (-1 when it is not
    // open) and of the target folder once its entries are in.
    using Finish = std::function<void(int source, int target)>;

    ZFolderChain() = default;
    ~ZFolderChain();
    ZFolderChain(const ZFolderChain &) = delete;
    ZFolderChain &operator=(const ZFolderChain &) = delete;

    // Leaves the folders that do not hold entry, which comes in walk order.
    void reach(const ZTreeEntry &entry);
    // Where entry is read from and where it goes (target is its full path,
    // used only for the top entry); nowhere, where its folder is not open.
    ZPlace source(const ZTreeEntry &entry) const;
    ZPlace target(const ZTreeEntry &entry, const QByteArray &target) const;
    // The folder entry, at from, was made or found at to (never through a
    // link): its entries follow. finish, if any, runs when it is left, even
    // where the source folder may not be read (its source descriptor then
    // reaches no entry, only the folder's own attributes).
    void enter(const ZTreeEntry &entry, const ZPlace &from, const ZPlace &to, const Finish &finish = {});
    // Leaves every folder.
    void leaveAll();

    static constexpr int OpenLevels = 16;

private:
    struct Side
    {
        int fd = -1;
        ZFileId id; // valid once opened: it may be closed and opened again
        bool link = false; // reached through a link: ".." does not lead back
    };
    struct Level
    {
        QByteArray relative; // the folder's path below the top
        Side source;
        Side target;
        Finish finish;
        bool sealed = false; // the source is not readable: its finish only, no entries
    };
    void leave();
    static void shut(Side *side);
    static void reopenAbove(Side *above, const Side &below);

    QList<Level> m_levels;
};
