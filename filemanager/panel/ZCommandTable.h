#pragma once

#include "ZMessages.h"

#include <QString>

#include <functional>

class FileBrowser;
class ZKeyTable;
class ZWindowCommands;

// Every command of the file manager, one row each: its menu text and help
// text, its picture, its key and when the key acts, the menu it sits in, and
// the function that runs it. The options menu and its submenu, the panel's
// and the window's key tables and the help dialog are all made from these
// rows; a new command is one row here and the class that does the work.
//
// The rows are in the order of the help dialog (keypad order, star before
// hash, C before CALL, then find by typing, the joystick, the side keys, the
// close key and the soft keys); the menus take their items in the order of
// menuPos, a position no row takes being a separator.
class ZCommandTable
{
public:
    enum Id {
        Attributes, Help, Properties, Refresh, View, Copy, CopyUnderNewName, Move, Rename, MakeFolder,
        FolderToOtherPanel, Delete, Bookmarks, AddBookmark, MultiSelect, SelectAll, SelectSameExtension,
        InvertSelection, FolderUp, History, FullScreen, HideAsked, ListUpHeld, ListDownHeld,
        About, Options, Control, FileSystems, HideApp, Exit, PreviousPanel, NextPanel, PageUp, PageDown,
        Sort,
        // Shown in the help only: the keys the list box, the window's event
        // filter and the soft-key bar handle themselves.
        FindByName, ListUp, ListDown, Open, CheckRow, CloseKey, LeftSoft, RightSoft,
    };
    // At every press, or by how long the key was held.
    enum Press { AtPress, ShortPress, LongPress };
    // Whose key table has the key: the focused panel's, the window's, or
    // neither (a key the platform handles, only shown in the help).
    enum Keys { NoKeys, PanelKeys, WindowKeys };
    enum Menu { NoMenu, OptionsMenu, ControlMenu };
    // Runs the command on panel (the focused one for the panel's keys, the
    // active one otherwise); window is null where the panel has none.
    using Run = void (*)(FileBrowser &panel, ZWindowCommands *window);

    static constexpr MessageId NoText = IDS_COUNT;

    struct Row
    {
        Id id;
        MessageId menuText;
        MessageId helpText;
        const char *picture; // below the program folder; null for none
        int key;             // 0 for none
        Press press;
        Keys keys;
        Menu menu;
        int menuPos;
        Run run; // null for the submenu and for the list box's own keys
    };

    static const Row *begin();
    static const Row *end();
    static const Row &row(Id id);

    static void run(Id id, FileBrowser &panel, ZWindowCommands *window);
    // Puts the keys of one table into table; panel gives the panel an action
    // runs on at the time it runs.
    static void bindKeys(Keys keys, ZKeyTable &table, const std::function<FileBrowser &()> &panel,
                         ZWindowCommands *window);
    // The help dialog's label of the row's key (IDS_HELP_KEY_LABEL with the key's
    // name: "5", "5+" for a long press); with desktopKeys the desktop keys that
    // stand for it follow ("CALL (F1)", "C+ (F3+)", "Up+ (Home)").
    static QString helpLabel(const Row &row, bool desktopKeys = false);
    // The key a menu item shows: the handset's ("6+"), or on a desktop the
    // desktop key that stands for it ("F1", "F3+"); empty for an item without
    // a key.
    static QString menuKey(const Row &row, bool desktopKeys);
    // The row at pos of menu, or null for a separator.
    static const Row *menuItem(Menu menu, int pos);
    static int menuSize(Menu menu);
};
