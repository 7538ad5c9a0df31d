#pragma once

#include "ZSortOrder.h"

#include <QByteArray>
#include <QList>

// The files of the folder a file was picked from, for next and previous: the
// regular files the picker offers there (hidden ones left out), in the picker's
// order, and which of them plays.
class FolderPlaylist
{
public:
    FolderPlaylist() = default;

    // The files beside file (an absolute path), file itself among them.
    static FolderPlaylist around(const QByteArray &file, ZSortOrder order = {});

    qsizetype count() const { return m_files.size(); }
    qsizetype index() const { return m_index; }
    QByteArray current() const { return m_index >= 0 ? m_files.at(m_index) : QByteArray(); }
    // The file delta places on, or none past either end.
    bool hasStep(int delta) const;
    QByteArray step(int delta);

private:
    QList<QByteArray> m_files;
    qsizetype m_index = -1;
};
