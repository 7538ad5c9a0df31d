#pragma once

#include "ZFileIcons.h"
#include "ZListBox.h"

#include <QStringList>

class ZKeyTable;

// One file panel: the entries of one folder, folders first, each with its icon,
// its name and an optional second line with size and date. The name of a row is
// the first text line of its text cell (cell 1 in normal mode, cell 2 in
// multi-select mode). Shared state (active panel, paths, settings) lives in zUtils.
class FileBrowser : public ZListBox
{
    Q_OBJECT
public:
    FileBrowser(const QString &nameFilter, bool foldersOnly, const QString &itemType, QWidget *parent = nullptr,
                Qt::WindowFlags flags = {}, int widgetClass = 0);
    ~FileBrowser() override;

    void setDir(const QString &path);
    void addToHistory(const QString &path);
    void launchApp(const QString &path);
    void launchExecutableApp(const QString &path);
    void autoOpenApp(const QString &path);

    // The name of row (see the class comment); empty for a row without one.
    QString itemName(int row) const;

    // The text of path up to and including its last "/".
    static QString getProgramDir(const QString &path);

    QString programDir;
    QStringList history;
    bool checkedListBox = false;
    bool allSelected = false;
    bool stopRequested = false;
    QString currentDir;
    QString currentItemPath;

signals:
    void picked(const QString &path);
    void isFilePicked(bool picked);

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

    // File operations (filemanager/operations/).
    void slot_copy();
    void slot_move();
    void CopyMove(bool move);
    void copyFiles(const QStringList &sources, const QString &destination, bool move,
                   const QString &newName = QString());
    void slotHideButtClicked();
    void slot_rmdir();
    void removeSelected(bool confirm);
    void slot_rename();
    void slot_copyWithNewName();
    void slot_mkdir();
    void slot_attrs();
    void slot_properties();
    void slot_freespaces();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void setupKeys();
    void pageUp();
    void pageDown();
    int pageSize() const;
    void storeOpenedPath(const QString &path);
    void setAllChecked(bool checked);
    static QString lowerExtension(const QString &name);
    static QString withoutLeadingSlash(const QString &path);

    QString m_nameFilter;
    bool m_foldersOnly;
    ZFileIcons m_icons;
    ZKeyTable *m_keys;
};
