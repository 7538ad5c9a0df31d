#pragma once

#include "ZCopiedPrints.h"
#include "ZFileCopier.h"
#include "ZFileId.h"
#include "ZFolderChain.h"
#include "ZHardLinks.h"
#include "ZOperationControl.h"
#include "ZRemover.h"
#include "ZTreeEntry.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

class ZOperationObserver;

// One copy run: copies files and whole folders into a destination folder and
// tells its observer what is being copied (the screen shows it in a progress
// box or a plain notice). It records
// for every source whether it reached the destination in full, so that a move
// deletes nothing else, and which entries it could not copy. The run is the
// one place that processes pending events while it works (every few
// milliseconds), so Stop, Hide and the close key are answered.
class ZCopyRun : public QObject, public ZOperationControl
{
    Q_OBJECT
public:
    enum Outcome {
        NotReached, // the run ended before this source (Stop, the parent entry)
        Complete,   // everything of it was copied
        Partial,    // something of it was not copied (failed, unreadable, a link cycle, Stop)
        NoSpace,    // a folder larger than the free space: nothing copied
        SameFile,   // the target is the source itself: nothing copied
        IntoItself, // a folder into itself or its own sub-folder: nothing copied
        Renamed     // a move within one file system: the source was renamed into place
    };
    enum Start { Ran, NothingToDo, FreeSpaceUnknown };

    ZCopyRun(ZOperationObserver &observer, const QStringList &sources, const QString &destination,
             QObject *parent = nullptr);
    ~ZCopyRun() override;

    // A one-entry list can be copied under another name.
    void setNewName(const QString &name) { m_newName = name; }
    void setTitle(const QString &title) { m_title = title; }
    // The text shown for each file, %1 the source and %2 the target.
    void setCopyToText(const QString &text) { m_copyTo = text; }
    // The copy half of a move: links are copied as links, files keep their
    // permission bits and modification times (as mv does).
    void setMove(bool move) { m_move = move; }
    // A move within one file system renames each source into place, as mv
    // does (no space needed, modes, times and hard links kept, nothing exists
    // twice); only where the rename is refused (another file system, a folder
    // already there to merge into, a target the user may not write) is the
    // source copied and deleted.
    void setRenameFirst(bool on) { m_renameFirst = on; }

    Start run();

    Outcome outcome(int source) const { return m_results.value(source).outcome; }
    // For a move, after the run: deletes every source that was copied in full
    // (and only what of it was copied and is still as it was copied); returns
    // the sources that were kept.
    // A tree's delete shows its own box (title setDeleteTitle) with the source being
    // deleted and the share of entries done; its Stop leaves the rest, copied.
    QStringList removeCompletedSources();
    void setDeleteTitle(const QString &title) { m_deleteTitle = title; }
    // The sources and entries that did not reach the destination (failed,
    // not fitting, refused, skipped as sockets or devices), in run order.
    QStringList notCopied() const { return m_notCopied; }
    // The entries a move brought whose access lists or attributes the target
    // could not hold all (they got the narrower bits).
    QStringList lostAttributes() const { return m_lostAttributes; }
    // The user pressed Stop, while copying or while deleting the sources.
    bool stopRequested() const { return m_stop || m_copyStopped; }
    // Entries (files, folders, links, FIFOs) that reached the destination.
    int copiedEntries() const { return m_copiedEntries; }
    // The program is closing: the run ended at once, leaving no partial target.
    bool quitRequested() const { return m_quit; }

    void stop() override;
    void hide() override;

signals:
    // The user hid the run's box (it goes on).
    void hideRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Result
    {
        Outcome outcome = NotReached;
        QList<ZTreeEntry> entries; // a source that is no folder (walked no further)
        qint64 count = 0;          // a folder's entries, itself included
        qint64 size = 0;
        qint64 allocated = 0; // the blocks it needs
        bool walkedWhole = true;
        bool folder = false;
    };
    void begin();
    bool pulse(bool now = false);
    bool pulseDue() const;
    // The target shown is to, followed by "/" and below where that is given.
    void showCopying(const QByteArray &from, const QByteArray &to, bool now, const QByteArray &below = QByteArray());
    void showPending();
    void renameSources(const QByteArray &destination);
    bool renameInto(const QByteArray &source, const QByteArray &target, const QByteArray &destination) const;
    void prepare(int index, const QByteArray &source, QSet<ZFileId> *walked);
    void noteSource(const ZTreeEntry &entry);
    // A move's entry reached the destination whole (m_prints).
    void noteCopied(const ZTreeEntry &entry);
    // Deletes what of a Complete source is still as it was copied.
    bool removeSource(int index, const ZRemover::GoOn &goOn);
    // Adds a file to what the observer hears the run is to copy.
    void count(const ZTreeEntry &entry);
    bool targetIsSource(const ZPlace &target) const;
    // target is the full path of the entry's copy; from and to are where the
    // entry and its copy are reached (relative to their folders).
    bool copyEntry(ZTreeEntry *entry, const QByteArray &target, const ZPlace &from, const ZPlace &to);
    // The folder target is in was made by this run.
    bool inMadeFolder(const QByteArray &target);
    ZFileCopier::Result copyFile(ZTreeEntry *entry, const QByteArray &target, const ZPlace &from, const ZPlace &to);
    // Gives the entry made at made the owner and group of entry where it may;
    // returns the bits it is to get.
    static mode_t keptMode(uid_t uid, gid_t gid, mode_t mode, const ZPlace &made);
    // Makes the folder (or finds one there to merge into); *finish gives a
    // folder it made its bits (and, for a move, owner and time) once filled.
    bool makeFolder(const ZTreeEntry &entry, const QByteArray &target, const ZPlace &to, ZFolderChain::Finish *finish);
    void copyOne(const QByteArray &target, Result *result);
    void copyFolder(const QByteArray &source, const QByteArray &target, quint64 freeBytes, Result *result);
    void reportNotCopied(const QByteArray &path);

    ZOperationObserver &m_observer;
    QStringList m_sources;
    QString m_destination;
    QString m_newName;
    QString m_title;
    QString m_copyTo = QStringLiteral("%1\n%2");
    bool m_move = false;
    bool m_renameFirst = false;
    bool m_stop = false;
    bool m_copyStopped = false; // Stop ended the copy (m_stop serves the delete)
    int m_copiedEntries = 0;
    qint64 m_countedFiles = 0;
    qint64 m_countedBytes = 0;
    QString m_deleteTitle;
    bool m_quit = false;
    bool m_unseen = false; // the folder tree being filled has a temporary name
    QList<Result> m_results;
    QStringList m_notCopied;
    QStringList m_lostAttributes;
    // What the sources' folders, links and files of several names resolve to.
    QSet<ZFileId> m_sourceIds;
    QSet<ZFileId> m_copyWalked; // the folders the copy's second walks have been in
    // A move keeps hard links: a file met again by another name is linked to
    // its first copy.
    ZHardLinks m_hardLinks;
    int m_source = -1; // the source being copied
    ZCopiedPrints m_prints; // what a move's trees have brought
    QSet<QByteArray> m_madePaths; // folders made by this run: what goes into them is new
    QByteArray m_lastFolder; // the folder of the last file copied, and whether this run made it
    bool m_lastFolderMade = false;
    QElapsedTimer m_sincePulse;
    QByteArray m_pendingFrom; // the file whose text is still to be shown
    QByteArray m_pendingTo;
    QByteArray m_pendingBelow;
};
