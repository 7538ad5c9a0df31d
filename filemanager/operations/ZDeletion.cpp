/*
 * Asks about the selected entries, deletes them one after another and then has the panel list
 * their folder again. The selection is taken from the panel's state once, at the start, and the
 * question, the deletions and the new listing all work from that list. An entry that cannot be
 * deleted does not end the loop.
 */
#include "ZDeletion.h"

#include "ZFileName.h"
#include "ZOperationObserver.h"
#include "ZPanelActions.h"
#include "ZPanelState.h"
#include "ZRemover.h"
#include "ZUtils.h"

ZDeletion::ZDeletion(const ZPanelState &panelState, ZPanelActions &panel)
    : m_state(panelState)
    , m_panel(panel)
{
}

QString ZDeletion::namesText(const QStringList &entries)
{
    QString text;
    for (int i = 0; i < entries.size() && i < 4; ++i)
        text += ZFileName::shown(i == 0 ? entries.at(i) : ZUtils::ExtractFileName(entries.at(i))) + QLatin1Char('\n');
    // With six entries, four are shown and the count added here is 2.
    if (entries.size() > 4)
        text += QLatin1String("\n... ") + zUtils->msg(IDS_AND_MORE).arg(entries.size() - 4);
    return text;
}

void ZDeletion::removeSelected(bool confirm)
{
    const QStringList list = m_state.selection();
    if (list.isEmpty() || list.first().isEmpty())
        return;
    if (list.size() == 1 && ZUtils::ExtractFileName(list.first()) == QLatin1String(".."))
        return;
    if (confirm) {
        // A link to a folder goes as a link, its folder stays: it is asked about as a file.
        const QString &only = list.first();
        const MessageId title = list.size() > 1 ? IDS_DELETE_SELECTED
                                : ZFileName::isFolder(only) && !ZFileName::isLink(only) ? IDS_DELETE_DIR
                                                                                        : IDS_DELETE_FILE;
        // A refusal still ends the multiple selection, but nothing is listed again because nothing
        // on disk changed.
        if (!m_panel.observer().ask(zUtils->msg(title), namesText(list), "dlg1")) {
            m_panel.leaveMultiSelect();
            return;
        }
    }
    for (const QString &entry : list) {
        // DeleteFile has to stand first in the condition: with confirm false, the other order
        // would skip the deletion itself.
        if (!ZRemover::DeleteFile(entry) && confirm)
            m_panel.observer().tell(zUtils->msg(IDS_ERROR), zUtils->msg(IDS_UNABLE_DELETE), "dlgz");
    }
    m_panel.listFolderKeepingRow(ZUtils::ExtractFilePath(list.first()));
    m_panel.leaveMultiSelect();
}
