#pragma once

#include "ZTreeEntry.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QWidget;
class ZPopup;
class ZProgressDlg;
class ZNoticeDlg;

// One copy run: copies files and whole folders into a destination folder while
// a progress box (or a plain notice) shows what is being copied. It records
// for every source whether it reached the destination in full, so that a move
// deletes nothing else.
class ZCopyRun : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        NotReached, // the run ended before this source (Stop, the parent entry)
        Complete,   // everything of it was copied
        Partial,    // something of it was not copied (failed, unreadable, a link cycle, Stop)
        NoSpace,    // a folder larger than the free space: nothing copied
        SameFile,   // the target is the source itself: nothing copied
        IntoItself  // a folder into itself or its own sub-folder: nothing copied
    };
    enum Start { Ran, NothingToDo, FreeSpaceUnknown };

    ZCopyRun(QWidget *dialogParent, const QStringList &sources, const QString &destination,
             QObject *parent = nullptr);
    ~ZCopyRun() override;

    // A one-entry list can be copied under another name.
    void setNewName(const QString &name) { m_newName = name; }
    void setTitle(const QString &title) { m_title = title; }
    // The text shown for each file, %1 the source and %2 the target.
    void setCopyToText(const QString &text) { m_copyTo = text; }
    void setProgressBar(bool on) { m_useProgress = on; }
    void setFontSize(int points) { m_fontSize = points; }

    Start run();

    Outcome outcome(int source) const { return m_results.value(source).outcome; }
    // What of the source was copied, as walked: the single file, or the folder
    // and every entry below it.
    QList<ZTreeEntry> copied(int source) const { return m_results.value(source).entries; }
    // For a move, after the run: deletes every source that was copied in full
    // (and only what of it was copied); returns the sources that were kept.
    QStringList removeCompletedSources() const;
    bool stopRequested() const { return m_stop; }
    // The box shown while the run works, for those who watch it.
    ZPopup *dialog() const { return m_dialog.get(); }

public slots:
    void slotStopButtClicked();

signals:
    // The progress box's left soft key.
    void hideRequested();
    // The box is up; emitted once per run before the first source.
    void dialogShown(ZPopup *dialog);

private:
    struct Result
    {
        Outcome outcome = NotReached;
        QList<ZTreeEntry> entries;
    };

    void createDialog();
    void showCopying(const QByteArray &from, const QByteArray &to);
    void copyOne(const QByteArray &source, const QByteArray &target, Result *result);
    void copyFolder(const QByteArray &source, const QByteArray &target, quint64 freeBytes, Result *result);

    QWidget *m_dialogParent;
    QStringList m_sources;
    QString m_destination;
    QString m_newName;
    QString m_title;
    QString m_copyTo = QStringLiteral("%1\n%2");
    bool m_useProgress = true;
    int m_fontSize = 0;
    bool m_stop = false;
    QList<Result> m_results;
    std::unique_ptr<ZPopup> m_dialog;
    ZProgressDlg *m_progress = nullptr;
    ZNoticeDlg *m_notice = nullptr;
};
