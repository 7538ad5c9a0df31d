#pragma once

#include "ZMessageTable.h"

#include <QString>

// Keys of the file manager's message table, in table order.
enum MessageId {
    IDS_CONTROL,
    IDS_VIEW,
    IDS_ABOUT,
    IDS_EXIT,
    IDS_GOBACK,
    IDS_FULLSCREEN,
    IDS_HELP,
    IDS_HIDEAPP,
    IDS_HIDEAPP_Q,
    IDS_HELP_KEYS,
    IDS_CANCEL,
    IDS_OK,
    IDS_FUNCTIONS,
    IDS_CHOISE,
    IDS_ERROR,
    IDS_WARNING,
    IDS_CLOSE_APP,
    IDS_FILESYSTEMS,
    IDS_COPY,
    IDS_DELETE,
    IDS_MOVE,
    IDS_PASTE,
    IDS_RENAME,
    IDS_PROPERTIES,
    IDS_ATTRS,
    IDS_MKDIR,
    IDS_FS,
    IDS_BOOKMARKS,
    IDS_COPYING,
    IDS_RENAMING,
    IDS_MOVEING,
    IDS_MAKING,
    IDS_MOVE_Q,
    IDS_COPY_Q,
    IDS_COPY_TO,
    IDS_ENTER_FILENAME,
    IDS_ENTER_DIRNAME,
    IDS_MKDIR_ERROR,
    IDS_RENAME_ERROR,
    IDS_RENAME_FILEEXISTS,
    IDS_FOLDER,
    IDS_FILE,
    IDS_PROPERTIES_CONTENT,
    IDS_RIGHTS,
    IDS_DELETE_DIR,
    IDS_DELETE_FILE,
    IDS_DELETE_SELECTED,
    IDS_UNABLE_DELETE,
    IDS_ERROR_GET_FREE_SPACE,
    IDS_ERROR_NON_FREE_SPACE,
    IDS_FileSystem,
    IDS_FileSystemMount,
    IDS_FileSystemType,
    IDS_FileSystemSize,
    IDS_FileSystemFree,
    IDS_PROGRESS_PERCENT,
    IDS_BOOKMARKS_NAME,
    IDS_BOOKMARKS_PATH,
    IDS_BOOKMARKS_ADD_Q,
    IDS_BOOKMARKS_OPEN,
    IDS_BOOKMARKS_ADD,
    IDS_BOOKMARKS_EDIT,
    IDS_BOOKMARKS_DELETE,
    IDS_BOOKMARKS_OPEN_Q,
    IDS_BOOKMARKS_ADD_P,
    IDS_BOOKMARKS_EDIT_P,
    IDS_BOOKMARKS_EXISTS,
    IDS_HISTORY,
    IDS_HISTORY_SELECT,
    IDS_OPT_CustomIcons,
    IDS_OPT_CustomFolder,
    IDS_OPT_UseLastPath,
    IDS_OPT_TwoPanels,
    IDS_OPT_ScrollBar,
    IDS_OPT_ProgressBar,
    IDS_OPT_DefaultPath1,
    IDS_OPT_DefaultPath2,
    IDS_OPT_FontSize,
    IDS_OPT_ActivePanelW,
    IDS_OPT_AutoUpdate,
    IDS_OPT_SecondLine,
    IDS_OPT_ShowDate,
    IDS_OPT_APPLY,
    IDS_OPT_CANCEL,
    IDS_OPTIONS_TITLE,
    IDS_TEXTVIEWER,
    IDS_HELP_KEY_01,
    IDS_HELP_KEY_01_H,
    IDS_HELP_KEY_02,
    IDS_HELP_KEY_02_H,
    IDS_HELP_KEY_03,
    IDS_HELP_KEY_03_H,
    IDS_HELP_KEY_04,
    IDS_HELP_KEY_04_H,
    IDS_HELP_KEY_05,
    IDS_HELP_KEY_05_H,
    IDS_HELP_KEY_06,
    IDS_HELP_KEY_06_H,
    IDS_HELP_KEY_07,
    IDS_HELP_KEY_07_H,
    IDS_HELP_KEY_08,
    IDS_HELP_KEY_08_H,
    IDS_HELP_KEY_09,
    IDS_HELP_KEY_09_H,
    IDS_HELP_KEY_00,
    IDS_HELP_KEY_00_H,
    IDS_HELP_KEY_POUND,
    IDS_HELP_KEY_POUND_H,
    IDS_HELP_KEY_ASTERISK,
    IDS_HELP_KEY_ASTERISK_H,
    IDS_HELP_KEY_GREEN,
    IDS_HELP_KEY_GREEN_H,
    IDS_HELP_KEY_CLEAR,
    IDS_HELP_KEY_CLEAR_H,
    // Ours, after the handset's 114: copies that would overwrite their own source.
    IDS_COPY_ONTO_ITSELF,
    IDS_COPY_INTO_ITSELF,
    // Ours: typed text that a line-based file cannot hold, a list not saved.
    IDS_BOOKMARKS_NAME_SEPARATOR,
    IDS_TEXT_CONTROL_CHARS,
    IDS_BOOKMARKS_SAVE_ERROR,
    IDS_NAME_LINE_BREAK_Q,
    // A copy or move that could not bring every entry: the entries follow.
    IDS_NOT_COPIED,
    // Ours: how much a copy, move or delete takes and where (counted messages
    // hold their forms split by "|", see ZAmounts), and the progress box's details.
    IDS_COPY_Q_AMOUNT,
    IDS_MOVE_Q_AMOUNT,
    IDS_AMOUNT_FILES,
    IDS_AMOUNT_FOLDERS,
    IDS_AMOUNT_ITEMS,
    IDS_AND_MORE,
    IDS_SIZE_UNITS,
    IDS_DECIMAL_POINT,
    IDS_PER_SECOND,
    IDS_PROGRESS_FILE_OF,
    IDS_PROGRESS_BYTES_OF,
    IDS_PROGRESS_TIME_LEFT,
    // Ours: the help rows of Up and Down held (the first and the last row).
    IDS_HELP_KEY_UP_H,
    IDS_HELP_KEY_DOWN_H,
    // Ours: the help row of find by typing (key 4, a letter on a keyboard).
    IDS_HELP_KEY_04_FIND,
    // Ours: a panel's order (the menu item, the choice list's prompt and the
    // name of its unsorted order; ZSortTexts names the others) and the status
    // line's texts.
    IDS_SORT,
    IDS_SORT_PROMPT,
    IDS_SORT_CODES,
    IDS_STATUS_CHECKED,
    IDS_STATUS_FREE,
    // Ours: the label of a help row ("Key %1:") and the rows of the about dialog.
    IDS_HELP_KEY_LABEL,
    // Ours: the help's further rows (the joystick, its press, the page keys,
    // the close key, the soft keys, what "+" means) and the handset's names
    // of its keys other than the digits, star, hash and C.
    IDS_HELP_KEY_SWITCH,
    IDS_HELP_KEY_UP,
    IDS_HELP_KEY_DOWN,
    IDS_HELP_KEY_PAGEUP,
    IDS_HELP_KEY_PAGEDOWN,
    IDS_HELP_KEY_SELECT,
    IDS_HELP_KEY_SELECT_MULTI,
    IDS_HELP_KEY_CLOSE,
    IDS_HELP_KEY_SOFT_LEFT,
    IDS_HELP_KEY_SOFT_RIGHT,
    IDS_HELP_HOLD,
    IDS_KEY_JOYSTICK,
    IDS_KEY_CLOSE,
    IDS_KEY_SOFT_LEFT,
    IDS_KEY_SOFT_RIGHT,
    IDS_KEY_UP,
    IDS_KEY_DOWN,
    IDS_KEY_LEFT,
    IDS_KEY_RIGHT,
    IDS_KEY_PAGEUP,
    IDS_KEY_PAGEDOWN,
    IDS_KEY_CALL,
    IDS_ABOUT_PROJECT_LABEL,
    IDS_ABOUT_PROJECT,
    IDS_ABOUT_BASE_LABEL,
    IDS_ABOUT_BASE,
    IDS_ABOUT_CONTACT_LABEL,
    IDS_ABOUT_CONTACT,
    // Ours: a move's delete phase, a run cut short by Stop (%1 the entries
    // copied; the entries not finished follow), and the entries a move gave
    // narrower rights because the target keeps no access lists (they follow).
    IDS_DELETING,
    IDS_STOPPED,
    IDS_ATTRS_NOT_KEPT,
    // Ours: the options dialog's language (the label, the built-in language's
    // name, the notice that the choice shows at the next start).
    IDS_OPT_Lang,
    IDS_LANG_BUILTIN,
    IDS_LANG_NEXT_START,
    // Ours: a file sent to be opened that nothing opened (%1 its name, %2 the
    // program looked for).
    IDS_OPEN_NO_PROGRAM,
    IDS_COUNT
};

// The file manager's texts: a built-in (Russian) text for every key, each of which
// a language file can replace. Entries are kept in their UTF-8 form and decoded
// by text(); placeholders (%1 ... %6) are filled by the caller on the decoded
// text, so inserted paths with non-Latin letters show correctly:
//     zUtils->msg(IDS_COPY_TO).arg(from, to)
class ZMessages
{
public:
    // Every entry starts with its built-in text.
    ZMessages();

    // Replaces each entry found in the group "Strings" of the language file at
    // path; missing keys, other groups and a missing or unreadable file leave the
    // built-in texts. In the entries that may hold line breaks "/n" stands for one.
    void load(const QString &path);

    QString text(MessageId id) const;

    // Gives the platform's boxes (questions, notices, entry boxes, the progress
    // box) and the find line their texts (ZPlatformTexts) as the language file
    // has them.
    void tellPlatform() const;

    // The key as the language file names it, e.g. "IDS_EXIT".
    static const char *key(MessageId id);
    // True for the entries in which "/n" of the language file becomes a line break.
    static bool takesLineBreaks(MessageId id);

private:
    ZMessageTable m_table;
};
