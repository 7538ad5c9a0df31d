#pragma once

#include "ZFileIcons.h"
#include "ZListBox.h"
#include "ZPanelActions.h"
#include "ZPanelState.h"
#include "ZSortOrder.h"

#include <QStringList>

#include <memory>
#include <vector>

class ZKeyTable;
class ZOperationScreen;
class ZPanelRows;

// One file panel: the entries of one folder, folders first, each with its icon,
// its name and an optional second line with size and date. The name of a row is
// the first text line of its text cell (cell 1 in normal mode, cell 2 in
// multi-select mode). The panel knows its number (1 left, 2 right) and owns its
// state (ZPanelState), which zUtils reaches by that number; the settings live in
// zUtils. The file commands get the state and the panel's actions, never the
// panel itself.
class FileBrowser : public ZListBox, public ZPanelActions
{
    Q_OBJECT
public:
    FileBrowser(const QString &nameFilter, bool foldersOnly, const QString &itemType, QWidget *parent = nullptr,
                Qt::WindowFlags flags = {}, int widgetClass = 0, int panelIndex = 1);
    ~FileBrowser() override;

    int panelIndex() const { return m_state.index; }
    // What the panel shows, with the checked entries as of now: the state the
    // file commands work on.
    const ZPanelState &state();
    // Remembers the entry under the cursor (or the first row) to return to
    // after both panels are re-read.
    void saveCurrentItem();
    // Shows path as asked from the other panel: its folder history gets the
    // folder left, its last folder and saved entry become path.
    void showFromOtherPanel(const QString &path);

    // ZPanelActions
    QWidget *dialogParent() override { return this; }
    ZOperationObserver &observer() override;
    void listFolder(const QString &folder) override;
    void listFolderKeepingRow(const QString &folder) override;
    void refresh() override;
    void leaveMultiSelect() override;

    void setDir(const QString &path);
    // setDir when the panel is next shown (at once if it is shown): a panel
    // that stays hidden is never read. The folder counts as the panel's folder
    // from now on.
    void setDirWhenShown(const QString &path);
    void addToHistory(const QString &path);
    void launchApp(const QString &path);
    void launchExecutableApp(const QString &path);
    void autoOpenApp(const QString &path);

    // The name of row (see the class comment); empty for a row without one.
    QString itemName(int row) const;

    // The panel's order (a setting of its own); setting one lists the folder
    // again with the cursor and the check marks on the same entries.
    ZSortOrder sortOrder() const;
    void setSortOrder(ZSortOrder order);

    // What the status line shows: the checked entries and the bytes of the
    // checked files (kept up to date as marks change), and the space the user
    // may fill on the folder's file system (-1 unknown), read when a folder is
    // listed, when a file command ends and by readFreeSpace().
    int checkedCount() const { return m_checkedCount; }
    qint64 checkedBytes() const { return m_checkedBytes; }
    qint64 freeBytes() const { return m_freeBytes; }
    void readFreeSpace();

    // The text of path up to and including its last "/".
    static QString getProgramDir(const QString &path);

private:
    ZPanelState m_state; // declared before the names below that refer into it

public:
    // The panel's members by their usual names; the history, the multi-select
    // mode and the entry under the cursor are parts of its state.
    QString programDir;
    QStringList &history = m_state.history;
    bool &checkedListBox = m_state.multiSelect;
    bool allSelected = false;
    // The folder of the last listing that could be read (the state's folder is
    // the one asked for, readable or not).
    QString currentDir;
    QString &currentItemPath = m_state.highlighted;

signals:
    void picked(const QString &path);
    // A run whose box the user hid: what the title bar shows of it, empty when it is over.
    void runTitleChanged(const QString &text);
    void isFilePicked(bool picked);
    // The cursor, the rows, the check marks or the free space changed.
    void statusChanged();

public slots:
    void setCheckedListBox();
    void setAllSelected();
    void setSameSelected();
    void setInverseSelection();
    void GoBack();
    void slot_history();
    void slot_viewfile();
    void slot_setSamePanel(const QString &path);
    void slot_refreshCurrentDir();
    void itemHighlighted(int row);
    void itemSelected(int row);
    void setPrevCurrentItem(const QString &path);
    // The cursor one page up or down.
    void pageUp();
    void pageDown();

    // The file operations (filemanager/operations/) on this panel's state, the
    // other panel's folder as destination.
    void slot_copy();
    void slot_move();
    void CopyMove(bool move);
    void copyFiles(const QStringList &sources, const QString &destination, bool move,
                   const QString &newName = QString());
    void slot_rmdir();
    void removeSelected(bool confirm);
    void slot_rename();
    void slot_copyWithNewName();
    void slot_mkdir();
    void slot_attrs();
    void slot_properties();
    void slot_freespaces();
    // Asks for the panel's order in a choice list.
    void slot_sort();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void setupKeys();
    // The rows of the last listing (null when none could be read).
    const ZPanelRows *rows() const;
    void listPending();
    int pageSize() const;
    void storeOpenedPath(const QString &path);
    QString &lastPath() const;
    const ZPanelState &otherPanel() const;
    void setAllChecked(bool checked);
    static QString lowerExtension(const QString &name);
    void recountChecked();
    // The notice that path was sent to be opened and nothing opened it.
    void tellUnopened(const QString &path, const QString &opener);

    QString m_nameFilter;
    QString m_pendingDir; // to be listed when first shown
    bool m_pending = false;
    bool m_foldersOnly;
    ZFileIcons m_icons;
    std::unique_ptr<ZKeyTable> m_keys;
    ZOperationScreen *m_screen;
    int m_checkedCount = 0;
    qint64 m_checkedBytes = 0;
    qint64 m_freeBytes = -1;
    std::vector<qint64> m_fileSizes; // of the rows checked since the listing, -1 not read
};
