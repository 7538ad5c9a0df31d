#pragma once

#include "MyBaseDlg.h"
#include "ZBookmarkFile.h"
#include "ZBookmarkRows.h"

class ZListBox;
class ZOptionsMenu;
class ZSoftKey;

// The bookmarks window: the bookmark list with a menu to open, add, edit and
// delete bookmarks. Built without its window it only knows the list file, for
// adding a bookmark straight from the main window.
class ZBookmarks : public MyBaseDlg
{
    Q_OBJECT
public:
    explicit ZBookmarks(bool withWindow);

    void LoadBookmarks();
    // A row of the window has exactly this name.
    bool checkBookmarkExists(const QString &name) const;
    // A line of the list file has exactly this name (or the file cannot be changed).
    bool checkBookmarkExists2(const QString &name) const;
    // False, after telling the user, when the list file could not be written.
    bool editBookmark(const QString &oldName, const QString &newName, const QString &newPath);
    bool delBookmark(const QString &name);
    // Asks for a name and a path (pre-filled) and adds the bookmark to the list file.
    void addBookmarkByButton(const QString &name, const QString &path);

    // The themed icon of a bookmark's name: memory card or phone memory.
    static QString iconName(const QString &path);

    // The path of the bookmark to open, once the window was accepted.
    QString selectedPath;

public slots:
    void itemHighlighted(int row);
    void itemSelected(int row);
    void slot_bookmark_open();
    void slot_bookmark_add();
    void slot_bookmark_edit();
    void slot_bookmark_delete();

private:
    // The add loop: the popup again with an empty name while the name is taken
    // and the user wants to change it. False when the user gives up.
    bool askNewBookmark(QString *name, QString *path, bool checkFile);
    // The list box shows m_bookmarks again, with current (if any) as its
    // current row, reported through highlighted() when highlight is true.
    void showRows(int current, bool highlight);
    QString rowPath(int row) const;
    QString rowName(int row) const;

    ZListBox *listBox = nullptr;
    ZBookmarkFile list;
    ZOptionsMenu *menu = nullptr;
    QList<ZBookmarkFile::Bookmark> m_bookmarks; // the rows, in their order
    ZBookmarkRows::Pictures m_pictures;
};
