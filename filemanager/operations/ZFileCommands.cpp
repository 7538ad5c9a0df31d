/*
 * Passes each command on to an object made for that one call, so no state of an operation outlives
 * it here. Copy and move get both panels' states, while the other panel commands need only the
 * source panel's. The states and the panel's actions are held by reference and must outlive this
 * object.
 */
#include "ZFileCommands.h"

#include "ZAttributes.h"
#include "ZCopyMove.h"
#include "ZCopyRun.h"
#include "ZDeletion.h"
#include "ZFSPropsDialog.h"
#include "ZNameCommands.h"
#include "ZPanelActions.h"
#include "ZPanelState.h"

#include <QDebug>

ZFileCommands::ZFileCommands(const ZPanelState &source, const ZPanelState &other, ZPanelActions &panel)
    : m_source(source)
    , m_other(other)
    , m_panel(panel)
{
}

void ZFileCommands::copy()
{
    ZCopyMove(m_source, m_other, m_panel).copy();
}

void ZFileCommands::move()
{
    ZCopyMove(m_source, m_other, m_panel).move();
}

void ZFileCommands::copyMove(bool move)
{
    ZCopyMove(m_source, m_other, m_panel).CopyMove(move);
}

void ZFileCommands::copyFiles(const QStringList &sources, const QString &destination, bool move,
                              const QString &newName)
{
    ZCopyMove(m_source, m_other, m_panel).copyFiles(sources, destination, move, newName);
}

void ZFileCommands::copyWithNewName()
{
    ZCopyMove(m_source, m_other, m_panel).copyWithNewName();
}

void ZFileCommands::remove(bool confirm)
{
    ZDeletion(m_source, m_panel).removeSelected(confirm);
}

void ZFileCommands::rename()
{
    ZNameCommands(m_source, m_panel).rename();
}

void ZFileCommands::mkdir()
{
    ZNameCommands(m_source, m_panel).mkdir();
}

void ZFileCommands::attrs()
{
    // Works on the highlighted entry, not on the checked ones as remove does.
    ZAttributes(m_source.highlighted, m_panel.dialogParent()).attrs();
}

void ZFileCommands::properties()
{
    ZAttributes(m_source.highlighted, m_panel.dialogParent()).properties();
}

void ZFileCommands::freeSpaces()
{
    qDebug() << "*** slot_freespaces() running...";
    // Made anew for each call, so the mounts and sizes are read again every time.
    ZFSPropsDialog dlg;
    dlg.exec();
}
