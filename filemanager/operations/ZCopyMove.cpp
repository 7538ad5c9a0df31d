#include "ZCopyMove.h"

#include "FileBrowser.h"
#include "ZCopyRun.h"
#include "ZDeletion.h"
#include "ZFileName.h"
#include "ZOperationDialogs.h"
#include "ZSingleCaptureDlg.h"
#include "ZUtils.h"

#include <QLineEdit>

ZCopyMove::ZCopyMove(FileBrowser *panel)
    : m_panel(panel)
{
}

void ZCopyMove::copy()
{
    if (ZOperationDialogs::ask(m_panel, QStringLiteral("Orvane"), zUtils->msg(IDS_COPY_Q), "dlgw"))
        CopyMove(false);
}

void ZCopyMove::move()
{
    if (ZOperationDialogs::ask(m_panel, QStringLiteral("Orvane"), zUtils->msg(IDS_MOVE_Q), "dlgw"))
        CopyMove(true);
}

QString ZCopyMove::destinationOf(const QString &otherPanelPath)
{
    QString destination = otherPanelPath;
    const int up = destination.lastIndexOf(QLatin1String("/.."));
    if (up > 0) {
        destination.remove(up, 3);
        destination = ZUtils::cutLastDir(destination);
    }
    return destination;
}

QStringList ZCopyMove::sources() const
{
    if (!m_panel->checkedListBox)
        return zUtils->activePanel == 1 ? zUtils->panel1Highlighted : zUtils->panel2Highlighted;
    QStringList list;
    for (int row = 0; row < m_panel->count(); ++row) {
        if (m_panel->itemChecked(row))
            list.append(m_panel->currentDir + QLatin1Char('/') + m_panel->itemName(row));
    }
    return list;
}

void ZCopyMove::CopyMove(bool move)
{
    const QStringList list = sources();
    const QString destination = destinationOf(zUtils->activePanel == 1 ? zUtils->panel2Path : zUtils->panel1Path);
    const std::unique_ptr<ZCopyRun> run = copyFiles(list, destination, move);
    if (move && run && !list.isEmpty()) {
        // Only what the run copied in full goes; the rest stays where it was,
        // and the user hears of it unless a refusal or the failure was told already.
        const QStringList kept = run->removeCompletedSources();
        bool untold = false;
        for (int i = 0; i < list.size(); ++i) {
            const ZCopyRun::Outcome o = run->outcome(i);
            const bool told = o == ZCopyRun::SameFile || o == ZCopyRun::IntoItself
                || ((o == ZCopyRun::Partial || o == ZCopyRun::NoSpace) && !run->notCopied().isEmpty());
            untold |= kept.contains(list.at(i)) && !told;
        }
        if (untold && !run->quitRequested())
            ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_UNABLE_DELETE), "dlgz");
        relistAfterMove(list);
    }
    if (m_panel->checkedListBox)
        m_panel->setCheckedListBox();
}

void ZCopyMove::relistAfterMove(const QStringList &sources)
{
    const int row = m_panel->currentItem();
    m_panel->setDir(ZUtils::ExtractFilePath(sources.first()));
    const int count = m_panel->count();
    m_panel->setCurrentItem(row < count ? row : count - 1, true);
}

std::unique_ptr<ZCopyRun> ZCopyMove::copyFiles(const QStringList &sources, const QString &destination, bool move,
                                               const QString &newName)
{
    const QString title = zUtils->msg(move ? IDS_MOVEING : IDS_COPYING);
    auto run = std::make_unique<ZCopyRun>(m_panel, sources, destination);
    run->setNewName(newName);
    run->setTitle(title);
    run->setCopyToText(zUtils->msg(IDS_COPY_TO));
    run->setProgressBar(zUtils->ProgressBar == 1);
    run->setFontSize(zUtils->FontSize);
    run->setMove(move);
    QObject::connect(run.get(), &ZCopyRun::hideRequested, m_panel, &FileBrowser::slotHideButtClicked);
    switch (run->run()) {
    case ZCopyRun::NothingToDo:
        return nullptr;
    case ZCopyRun::FreeSpaceUnknown:
        ZOperationDialogs::tell(m_panel, title, zUtils->msg(IDS_ERROR_GET_FREE_SPACE), "zmd");
        return nullptr;
    case ZCopyRun::Ran:
        break;
    }
    m_panel->stopRequested = run->stopRequested();
    if (run->quitRequested())
        return run; // the program is closing: no more questions
    bool ontoItself = false;
    bool intoItself = false;
    for (int i = 0; i < sources.size(); ++i) {
        ontoItself |= run->outcome(i) == ZCopyRun::SameFile;
        intoItself |= run->outcome(i) == ZCopyRun::IntoItself;
    }
    if (ontoItself)
        ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_COPY_ONTO_ITSELF), "dlgz");
    if (intoItself)
        ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_COPY_INTO_ITSELF), "dlgz");
    if (!run->notCopied().isEmpty())
        ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR),
                                zUtils->msg(IDS_NOT_COPIED) + QLatin1Char('\n') + ZDeletion::namesText(run->notCopied()),
                                "dlgz");
    return run;
}

void ZCopyMove::copyWithNewName()
{
    const QStringList highlighted = zUtils->activePanel == 1 ? zUtils->panel1Highlighted : zUtils->panel2Highlighted;
    const QString source = highlighted.value(0);
    QString folder = zUtils->activePanel == 1 ? zUtils->panel1Path : zUtils->panel2Path;
    if (folder.endsWith(QLatin1String("/..")))
        folder = ZUtils::cutLastDir(ZUtils::cutLastDir(folder));
    const QString oldName = ZUtils::ExtractFileName(source);
    if (m_panel->checkedListBox)
        return;
    const bool isFolder = ZFileName::isFolder(source);
    auto *dlg = new ZSingleCaptureDlg(zUtils->msg(IDS_COPYING), zUtils->msg(isFolder ? IDS_ENTER_DIRNAME : IDS_ENTER_FILENAME),
                                      0, m_panel, nullptr, true, {}, 0);
    dlg->getLineEdit()->setText(oldName);
    dlg->getLineEdit()->setModified(true);
    const int result = dlg->exec();
    const QString newName = dlg->getResultText().trimmed();
    delete dlg;
    if (result == 0 || newName.isEmpty())
        return;
    if (newName == oldName) {
        ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_RENAME_FILEEXISTS), "dlgw");
        return;
    }
    // The copy stays in the folder: a name cannot lead elsewhere.
    if (newName.contains(QLatin1Char('/')) || newName == QLatin1String(".") || newName == QLatin1String(".."))
        return;
    copyFiles({source}, folder, false, newName);
    m_panel->slot_refreshCurrentDir();
}
