#pragma once

#include <QString>
#include <QStringList>

class ZPanelActions;
struct ZPanelState;

// The file commands as a panel or the main window starts them: what the panels
// know of the operations. Each command works on the state of the panel it
// starts from (the other panel's state is the destination of copy and move)
// and tells that panel, through its actions, what changed on disk.
class ZFileCommands
{
public:
    ZFileCommands(const ZPanelState &source, const ZPanelState &other, ZPanelActions &panel);

    void copy();                    // asks, then copies to the other panel's folder
    void move();                    // asks, then moves there
    void copyMove(bool move);       // the same without the question
    void copyFiles(const QStringList &sources, const QString &destination, bool move,
                   const QString &newName = QString());
    void copyWithNewName();         // into the source panel's own folder
    void remove(bool confirm);      // the selection; with confirm asks and tells failures
    void rename();
    void mkdir();
    void attrs();
    void properties();
    void freeSpaces();              // the file systems dialog

private:
    const ZPanelState &m_source;
    const ZPanelState &m_other;
    ZPanelActions &m_panel;
};
