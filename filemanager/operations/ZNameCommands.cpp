/*
 * Renames the highlighted entry or makes a folder in the panel's current one. Both commands read
 * the panel's state, take a trimmed name from a text box and have a line break in it confirmed
 * before they touch the file system. The panel is listed again only on success, and a failure is
 * told in a message box. Renaming starts over while the name is taken; making a folder tries once.
 */
#include "ZNameCommands.h"

#include "ZFileName.h"
#include "ZFolderMaker.h"
#include "ZLineText.h"
#include "ZOperationDialogs.h"
#include "ZPanelActions.h"
#include "ZPanelState.h"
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
    // These two errors mean the flag or the call is not supported; others, such as EEXIST, are
    // final.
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

// Both arguments are kept as references and must outlive this object.
ZNameCommands::ZNameCommands(const ZPanelState &panelState, ZPanelActions &panel)
    : m_state(panelState)
    , m_panel(panel)
{
}

void ZNameCommands::rename()
{
    for (;;) {
        const QString old = m_state.highlighted;
        if (ZPanelState::isFolderItself(old))
            return;
        const QString name = ZUtils::ExtractFileName(old);
        const QString folder = ZUtils::ExtractFilePath(old);
        if (name == QLatin1String(".."))
            return;
        // Declared outside the block, so the text outlives the box, which is gone before the next
        // one opens.
        QString typed;
        {
            ZSingleCaptureDlg dlg(zUtils->msg(IDS_RENAMING), zUtils->msg(IDS_ENTER_FILENAME), 0, nullptr,
                                  "ZSingleCaptureDlg", true, {}, 0);
            dlg.setText(name);
            dlg.getLineEdit()->setModified(true);
            if (dlg.exec() != 1)
                return;
            // Trimmed before the line break check, so a break at either end is dropped without a
            // question.
            typed = dlg.getResultText().trimmed();
        }
        const QString target = folder + QLatin1Char('/') + typed;
        QWidget *parent = m_panel.dialogParent();
        if (!nameWanted(parent, typed))
            return;
        if (!ZFileName::exists(target)) {
            if (renameTo(old, target))
                m_panel.listFolder(folder);
            else
                ZOperationDialogs::tell(parent, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_RENAME_ERROR), "dlgz");
            return;
        }
        // Only a result of 1 goes round again, with the highlighted entry read afresh and the
        // typed text dropped.
        if (ZOperationDialogs::tell(parent, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_RENAME_FILEEXISTS), "dlgz") != 1)
            return;
    }
}

void ZNameCommands::mkdir()
{
    const QString folder = m_state.folder;
    if (folder.isEmpty())
        return;
    ZSingleCaptureDlg dlg(zUtils->msg(IDS_MAKING), zUtils->msg(IDS_ENTER_DIRNAME), 0, m_panel.dialogParent(), nullptr,
                          true, {}, 0);
    const int result = dlg.exec();
    const QString name = dlg.getResultText().trimmed();
    if (result != 0 && !name.isEmpty() && nameWanted(m_panel.dialogParent(), name)) {
        if (ZFolderMaker::makedir(folder, name))
            m_panel.listFolder(folder);
        else
            ZOperationDialogs::tell(m_panel.dialogParent(), zUtils->msg(IDS_ERROR), zUtils->msg(IDS_MKDIR_ERROR),
                                    "about");
    }
    // Also reached after a cancel, a declined name or an error.
    m_panel.leaveMultiSelect();
}
