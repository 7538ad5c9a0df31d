#include "ZDeletion.h"

#include "FileBrowser.h"
#include "ZFileName.h"
#include "ZOperationDialogs.h"
#include "ZRemover.h"
#include "ZUtils.h"


ZDeletion::ZDeletion(FileBrowser *panel)
    : m_panel(panel)
{
}

QStringList ZDeletion::selection() const
{
    if (!m_panel->checkedListBox)
        return {m_panel->currentItemPath};
    QStringList list;
    for (int row = 0; row < m_panel->count(); ++row) {
        if (m_panel->itemChecked(row))
            list.append(m_panel->currentDir + QLatin1Char('/') + m_panel->itemName(row));
    }
    return list;
}

QString ZDeletion::namesText(const QStringList &entries)
{
    QString text;
    for (int i = 0; i < entries.size() && i < 4; ++i)
        text += ZFileName::shown(i == 0 ? entries.at(i) : ZUtils::ExtractFileName(entries.at(i))) + QLatin1Char('\n');
    if (entries.size() > 4)
        text += QLatin1String("\n...");
    return text;
}

void ZDeletion::removeSelected(bool confirm)
{
    const QStringList list = selection();
    if (list.isEmpty() || list.first().isEmpty())
        return;
    if (list.size() == 1 && ZUtils::ExtractFileName(list.first()) == QLatin1String(".."))
        return;
    if (confirm) {
        const MessageId title = list.size() > 1 ? IDS_DELETE_SELECTED
                                : ZFileName::isFolder(list.first()) ? IDS_DELETE_DIR : IDS_DELETE_FILE;
        if (!ZOperationDialogs::ask(m_panel, zUtils->msg(title), namesText(list), "dlg1")) {
            if (m_panel->checkedListBox)
                m_panel->setCheckedListBox();
            return;
        }
    }
    const int row = m_panel->currentItem();
    for (const QString &entry : list) {
        if (!ZRemover::DeleteFile(entry) && confirm)
            ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_UNABLE_DELETE), "dlgz");
    }
    m_panel->setDir(ZUtils::ExtractFilePath(list.first()));
    const int count = m_panel->count();
    m_panel->setCurrentItem(row < count ? row : count - 1, true);
    if (m_panel->checkedListBox)
        m_panel->setCheckedListBox();
}
