#pragma once

#include "ZFileId.h"
#include "ZPlace.h"
#include "ZTreeEntry.h"

#include <QByteArray>
#include <QHash>

// The hard links of a move, kept as cp -a and mv keep them: for each source
// file of several names, where its first copy went (the source it came with
// and the path below that source's top in the destination) and the copy's
// identity. A later name is linked to that copy, reached from the destination
// one folder at a time without following any link, and only if it is still
// the copy that was made. What is held grows with the files of several names
// still to be met, not with the entries.
class ZHardLinks
{
public:
    explicit ZHardLinks(const QByteArray &destination) : m_destination(destination) {}

    // The top of source (its file, or the folder its tree is in) is now
    // called name in the destination; an empty name: nothing of it is there.
    void setTop(int source, const QByteArray &name);
    // entry, of source, was copied to made: its other names can be linked to it.
    void noteCopied(int source, const ZTreeEntry &entry, const ZPlace &made);
    // Makes to another name of entry's first copy; false (nothing made) when
    // there is none to link to, it is gone or the link cannot be made.
    bool linkAgain(const ZTreeEntry &entry, const ZPlace &to);
    void clear();

private:
    struct First
    {
        int source = -1;
        QByteArray relative; // below the source's top; empty: the top itself
        ZFileId copy;
        nlink_t left = 0; // names still to meet
    };
    // The folder holding first's copy, opened, and the copy's name in it; -1
    // when it cannot be reached.
    int openFolderOf(const First &first, QByteArray *name) const;

    QByteArray m_destination;
    QHash<int, QByteArray> m_tops;
    QHash<ZFileId, First> m_first;
};
