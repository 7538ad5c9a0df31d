/*
 * Asks about, runs and reports copies and moves from one panel to the folder of the other, and
 * copies a single entry under a new name. copy() and move() ask first and then go through
 * CopyMove(), which leaves the work to copyFiles(). That one runs a ZCopyRun, tells its failures
 * and hands the run back, because a move still needs its outcomes: sources are deleted only after
 * the run, and the notice about what stayed depends on what was told before. Once a run reports a
 * quit request, no further notices follow.
 */
#include "ZCopyMove.h"

#include "ZAmounts.h"
#include "ZCopyRun.h"
#include "ZDeletion.h"
#include "ZFileName.h"
#include "ZOperationObserver.h"
#include "ZPanelActions.h"
#include "ZPanelState.h"
#include "ZPath.h"
#include "ZUtils.h"

#include <sys/stat.h>

ZCopyMove::ZCopyMove(const ZPanelState &source, const ZPanelState &destination, ZPanelActions &panel)
    : m_source(source)
    , m_destination(destination)
    , m_panel(panel)
{
}

void ZCopyMove::copy()
{
    if (m_panel.observer().ask(QStringLiteral("Orvane"), question(false), "dlgw"))
        CopyMove(false);
}

void ZCopyMove::move()
{
    if (m_panel.observer().ask(QStringLiteral("Orvane"), question(true), "dlgw"))
        CopyMove(true);
}

QString ZCopyMove::question(bool move) const
{
    const QStringList list = m_source.selection();
    if (list.isEmpty() || (list.size() == 1 && ZUtils::ExtractFileName(list.first()) == QLatin1String("..")))
        return zUtils->msg(move ? IDS_MOVE_Q : IDS_COPY_Q); // nothing to say how much of
    // One stat per selected entry, none inside folders: a large folder must
    // not hold up the question (the progress box counts its contents).
    qint64 files = 0;
    qint64 folders = 0;
    qint64 bytes = 0;
    for (const QString &entry : list) {
        struct stat st;
        // stat() follows links, so a link to a folder counts as a folder. A link to a file fails
        // the lstat() test and counts as neither, which leads to the general wording below.
        if (::stat(ZFileName::encode(entry).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            ++folders;
        } else if (::lstat(ZFileName::encode(entry).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            ++files;
            bytes += st.st_size;
        }
    }
    // Three files are named as files with their total size, three folders as folders without one;
    // two files and a folder become three items. An entry that could not be read also leads to the
    // items wording.
    const qint64 all = list.size();
    const QString amount = files == all ? QStringLiteral("%1 (%2)").arg(ZAmounts::counted(IDS_AMOUNT_FILES, files),
                                                                      ZAmounts::size(bytes))
                         : folders == all ? ZAmounts::counted(IDS_AMOUNT_FOLDERS, folders)
                                          : ZAmounts::counted(IDS_AMOUNT_ITEMS, all);
    const QString where = m_panel.observer().fittedLine(ZFileName::shown(destinationOf(m_destination.folder)),
                                                        QStringLiteral("?"));
    return zUtils->msg(move ? IDS_MOVE_Q_AMOUNT : IDS_COPY_Q_AMOUNT).arg(amount, where);
}

QString ZCopyMove::destinationOf(const QString &otherPanelPath)
{
    return ZPath::normalised(otherPanelPath);
}

void ZCopyMove::CopyMove(bool move)
{
    // Source i of this list is outcome(i) of the run, so the order must stay the same for the loop
    // after it.
    const QStringList list = m_source.selection();
    // In multi-select mode an empty selection goes on, and the mode is still left at the end; that
    // is why list.first() needs the emptiness check below.
    if (list.isEmpty() && !m_source.multiSelect)
        return; // the cursor on no entry
    const QString destination = destinationOf(m_destination.folder);
    const std::unique_ptr<ZCopyRun> run = copyFiles(list, destination, move);
    // No run comes back when there was nothing to do or the free space was unknown, and then no
    // source is deleted. A stopped run does come back, so its completed sources still go.
    if (move && run && !list.isEmpty()) {
        // Only what the run copied in full goes; the rest stays where it was,
        // and the user hears of it unless a refusal or the failure was told already.
        const QStringList kept = run->removeCompletedSources();
        bool untold = false;
        for (int i = 0; i < list.size(); ++i) {
            // copyFiles() has already told of the outcomes tested here. A kept source with any
            // other outcome makes untold true and, unless the run was stopped or is quitting,
            // brings the unable-to-delete notice.
            const ZCopyRun::Outcome o = run->outcome(i);
            const bool told = o == ZCopyRun::SameFile || o == ZCopyRun::IntoItself
                || ((o == ZCopyRun::Partial || o == ZCopyRun::NoSpace) && !run->notCopied().isEmpty());
            untold |= kept.contains(list.at(i)) && !told;
        }
        if (run->quitRequested()) {
            // the program is closing: no more notices
        } else if (run->stopRequested()) {
            tellStopped(*run, kept);
        } else if (untold) {
            m_panel.observer().tell(zUtils->msg(IDS_ERROR), zUtils->msg(IDS_UNABLE_DELETE), "dlgz");
        }
        if (!run->quitRequested() && !run->lostAttributes().isEmpty())
            m_panel.observer().tell(zUtils->msg(IDS_ERROR),
                                    zUtils->msg(IDS_ATTRS_NOT_KEPT) + QLatin1Char('\n')
                                        + ZDeletion::namesText(run->lostAttributes()),
                                    "dlgz");
        m_panel.listFolderKeepingRow(ZUtils::ExtractFilePath(list.first()));
    }
    m_panel.leaveMultiSelect();
}

std::unique_ptr<ZCopyRun> ZCopyMove::copyFiles(const QStringList &sources, const QString &destination, bool move,
                                               const QString &newName)
{
    const QString title = zUtils->msg(move ? IDS_MOVEING : IDS_COPYING);
    auto run = std::make_unique<ZCopyRun>(m_panel.observer(), sources, destination);
    run->setNewName(newName);
    run->setTitle(title);
    run->setCopyToText(zUtils->msg(IDS_COPY_TO));
    run->setMove(move);
    run->setRenameFirst(move);
    run->setDeleteTitle(zUtils->msg(IDS_DELETING));
    // The run is also the context object, so the connection ends with it; the lambda uses this,
    // which must outlive the run's work.
    QObject::connect(run.get(), &ZCopyRun::hideRequested, run.get(), [this] { m_panel.leaveMultiSelect(); });
    switch (run->run()) {
    case ZCopyRun::NothingToDo:
        return nullptr;
    case ZCopyRun::FreeSpaceUnknown:
        m_panel.observer().tell(title, zUtils->msg(IDS_ERROR_GET_FREE_SPACE), "zmd");
        return nullptr;
    case ZCopyRun::Ran:
        break;
    }
    if (run->quitRequested())
        return run; // the program is closing: no more questions
    bool ontoItself = false;
    bool intoItself = false;
    // However many sources are affected, each of the two refusals is told once.
    for (int i = 0; i < sources.size(); ++i) {
        ontoItself |= run->outcome(i) == ZCopyRun::SameFile;
        intoItself |= run->outcome(i) == ZCopyRun::IntoItself;
    }
    if (ontoItself)
        m_panel.observer().tell(zUtils->msg(IDS_ERROR), zUtils->msg(IDS_COPY_ONTO_ITSELF), "dlgz");
    if (intoItself)
        m_panel.observer().tell(zUtils->msg(IDS_ERROR), zUtils->msg(IDS_COPY_INTO_ITSELF), "dlgz");
    if (!run->notCopied().isEmpty())
        m_panel.observer().tell(zUtils->msg(IDS_ERROR),
                                zUtils->msg(IDS_NOT_COPIED) + QLatin1Char('\n') + ZDeletion::namesText(run->notCopied()),
                                "dlgz");
    // A move tells of its stop in CopyMove(), after the deletions, when the list of kept sources
    // is known.
    if (!move && run->stopRequested()) {
        QStringList unfinished;
        for (int i = 0; i < sources.size(); ++i) {
            const ZCopyRun::Outcome o = run->outcome(i);
            // If the first of three sources is complete, the second Partial and the third
            // NotReached, the last two are named.
            if (o == ZCopyRun::NotReached || o == ZCopyRun::Partial)
                unfinished.append(sources.at(i));
        }
        tellStopped(*run, unfinished);
    }
    return run;
}

void ZCopyMove::tellStopped(const ZCopyRun &run, const QStringList &unfinished)
{
    QString text = zUtils->msg(IDS_STOPPED).arg(run.copiedEntries());
    if (!unfinished.isEmpty())
        text += QLatin1Char('\n') + ZDeletion::namesText(unfinished);
    m_panel.observer().tell(zUtils->msg(IDS_WARNING), text, "dlgz");
}

void ZCopyMove::copyWithNewName()
{
    // The copy goes into the folder the panel shows, whichever way it got there.
    const QString source = m_source.highlighted;
    const QString folder = ZPath::normalised(m_source.folder);
    const QString oldName = ZUtils::ExtractFileName(source);
    if (m_source.multiSelect || ZPanelState::isFolderItself(source) || oldName == QLatin1String(".."))
        return;
    const bool isFolder = ZFileName::isFolder(source);
    QString entered = oldName;
    const bool accepted = m_panel.observer().askName(
        zUtils->msg(IDS_COPYING), zUtils->msg(isFolder ? IDS_ENTER_DIRNAME : IDS_ENTER_FILENAME), &entered);
    // Trimming comes before the checks, so a name of blanks counts as empty and "a.txt " as the
    // unchanged "a.txt".
    const QString newName = entered.trimmed();
    if (!accepted || newName.isEmpty())
        return;
    if (newName == oldName) {
        m_panel.observer().tell(zUtils->msg(IDS_ERROR), zUtils->msg(IDS_RENAME_FILEEXISTS), "dlgw");
        return;
    }
    // The copy stays in the folder: a name cannot lead elsewhere.
    if (newName.contains(QLatin1Char('/')) || newName == QLatin1String(".") || newName == QLatin1String(".."))
        return;
    copyFiles({source}, folder, false, newName);
    // The returned run is not looked at: copyFiles() has told of failures itself, and the panel is
    // refreshed either way.
    m_panel.refresh();
}
