#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class FileBrowser;
class ZCopyRun;

// Copy and move of a panel's entries into the other panel's folder, and the
// copy of one entry under a new name. A move deletes only the sources that
// reached the destination in full and tells the user about the ones it kept.
class ZCopyMove
{
public:
    explicit ZCopyMove(FileBrowser *panel);

    void copy();
    void move();
    void CopyMove(bool move);
    // The copy run with its box; refusals (a file onto itself, a folder into
    // itself) and an unknown free space are told to the user. Returns the run
    // for a move to act on.
    std::unique_ptr<ZCopyRun> copyFiles(const QStringList &sources, const QString &destination, bool move,
                                        const QString &newName = QString());
    void copyWithNewName();

    // The other panel's folder as the destination: /x/y/.. is /x.
    static QString destinationOf(const QString &otherPanelPath);

private:
    QStringList sources() const;
    void relistAfterMove(const QStringList &sources);

    FileBrowser *m_panel;
};
