#pragma once

#include "ZTreeEntry.h"

#include <QList>
#include <QStringList>

// Walks a folder tree once, following links to folders as the copy does, but
// never into a folder that is already on the way down (a link cycle). Every
// folder is listed before its contents: first its sub-trees, then its other
// entries, each group in case-insensitive name order; hidden names included.
class ZTreeWalk
{
public:
    explicit ZTreeWalk(const QByteArray &top);

    const QList<ZTreeEntry> &entries() const { return m_entries; }
    qint64 totalSize() const { return m_size; }
    // False when some folder could not be read or a link cycle was cut: the
    // entries then do not cover the whole tree.
    bool complete() const { return m_complete; }

    // The total size of the files in the tree at path.
    static qint64 GetFolderSize(const QString &path);
    // The diagnostic line of a folder's size.
    static void traceSize(qint64 total);
    // The tree at path as full paths; each folder is represented by a marker
    // entry, its path followed by "/..", listed before its files.
    static QStringList GetFilesInFolder(const QString &path);
    // The names in the folder at path, without "." and ".."; opened is false
    // when the folder could not be read.
    static QList<QByteArray> childNames(const QByteArray &path, bool *opened = nullptr);

private:
    void walk(const QByteArray &path, const QByteArray &relative, bool belowLink);

    QList<ZTreeEntry> m_entries;
    QList<QByteArray> m_ancestors; // identities of the folders on the way down
    qint64 m_size = 0;
    bool m_complete = true;
};
