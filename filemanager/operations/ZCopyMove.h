#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ZCopyRun;
class ZPanelActions;
struct ZPanelState;

// Copy and move of a panel's entries into the other panel's folder, and the
// copy of one entry under a new name. A move deletes only the sources that
// reached the destination in full and tells the user about the ones it kept.
// It works on the two panels' states; the source panel hears of what changed
// through its actions.
class ZCopyMove
{
public:
    ZCopyMove(const ZPanelState &source, const ZPanelState &destination, ZPanelActions &panel);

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
    // The question before a copy or move: how many entries (and, when all are
    // files, how many bytes) go to which folder.
    QString question(bool move) const;
    // One notice after Stop: how many entries were copied, which sources were not finished.
    void tellStopped(const ZCopyRun &run, const QStringList &unfinished);

    const ZPanelState &m_source;
    const ZPanelState &m_destination;
    ZPanelActions &m_panel;
};
