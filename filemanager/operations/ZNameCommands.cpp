#include "ZNameCommands.h"

#include "FileBrowser.h"
#include "ZFileName.h"
#include "ZFolderMaker.h"
#include "ZLineText.h"
#include "ZOperationDialogs.h"
#include "ZSingleCaptureDlg.h"
#include "ZUtils.h"

#include <QLineEdit>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// Never over an entry that came into being since the check.
bool renameTo(const QString &from, const QString &to)
{
    const QByteArray source = ZFileName::encode(from);
    const QByteArray target = ZFileName::encode(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return ::rename(source.constData(), target.constData()) == 0; // a file system without the flag
}

// A line break is legal in a name but almost always pasted by accident.
bool nameWanted(QWidget *panel, const QString &name)
{
    return !ZLineText::hasLineBreak(name)
        || ZOperationDialogs::ask(panel, QStringLiteral("Orvane"), zUtils->msg(IDS_NAME_LINE_BREAK_Q), "dlgw");
}

}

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
        const QString typed = dlg->getLineEdit()->text().trimmed();
        const QString target = folder + QLatin1Char('/') + typed;
        delete dlg;
        if (result != 1 || !nameWanted(m_panel, typed))
            return;
        if (!ZFileName::exists(target)) {
            if (renameTo(old, target))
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
    if (result != 0 && !name.isEmpty() && nameWanted(m_panel, name)) {
        if (ZFolderMaker::makedir(m_panel->currentDir, name))
            m_panel->setDir(m_panel->currentDir);
        else
            ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_MKDIR_ERROR), "about");
    }
    if (m_panel->checkedListBox)
        m_panel->setCheckedListBox();
}
