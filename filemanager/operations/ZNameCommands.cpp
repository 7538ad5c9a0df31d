#include "ZNameCommands.h"

#include "FileBrowser.h"
#include "ZFolderMaker.h"
#include "ZOperationDialogs.h"
#include "ZSingleCaptureDlg.h"
#include "ZUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

ZNameCommands::ZNameCommands(FileBrowser *panel)
    : m_panel(panel)
{
}

void ZNameCommands::rename()
{
    for (;;) {
        const QString old = m_panel->currentItemPath;
        if (old.isEmpty())
            return;
        const QString name = ZUtils::ExtractFileName(old);
        const QString folder = ZUtils::ExtractFilePath(old);
        if (name == QLatin1String(".."))
            return;
        auto *dlg = new ZSingleCaptureDlg(zUtils->msg(IDS_RENAMING), zUtils->msg(IDS_ENTER_FILENAME), 0, nullptr,
                                          "ZSingleCaptureDlg", true, {}, 0);
        dlg->getLineEdit()->setText(name);
        dlg->getLineEdit()->setModified(true);
        const int result = dlg->exec();
        const QString target = folder + QLatin1Char('/') + dlg->getLineEdit()->text().trimmed();
        delete dlg;
        if (result != 1)
            return;
        const QFileInfo there(target);
        if (!there.exists() && !there.isSymLink()) {
            if (QDir().rename(old, target))
                m_panel->setDir(folder);
            else
                ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_RENAME_ERROR), "dlgz");
            return;
        }
        if (ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_RENAME_FILEEXISTS), "dlgz") != 1)
            return;
    }
}

void ZNameCommands::mkdir()
{
    if (m_panel->currentDir.isEmpty())
        return;
    auto *dlg = new ZSingleCaptureDlg(zUtils->msg(IDS_MAKING), zUtils->msg(IDS_ENTER_DIRNAME), 0, m_panel, nullptr,
                                      true, {}, 0);
    const int result = dlg->exec();
    const QString name = dlg->getResultText().trimmed();
    delete dlg;
    if (result != 0 && !name.isEmpty()) {
        if (ZFolderMaker::makedir(m_panel->currentDir, name))
            m_panel->setDir(m_panel->currentDir);
        else
            ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_MKDIR_ERROR), "about");
    }
    if (m_panel->checkedListBox)
        m_panel->setCheckedListBox();
}
