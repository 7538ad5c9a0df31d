/*
 * Keeps the commands in one constant array and answers questions about keys, menus and help labels
 * by walking it. A key press reaches a command through the closures that bindKeys() puts into a
 * key table, while run() starts one by its id; both end in the function pointer of the row, which
 * gets the panel and the window as arguments. The label functions share one naming step, so a key
 * is called the same in the menus and in the help. The functions keep no state between calls, and
 * the table never changes while the program runs.
 */
#include "ZCommandTable.h"

#include "FileBrowser.h"
#include "ZDesktopKeys.h"
#include "ZKeyTable.h"
#include "ZUtils.h"
#include "ZWindowCommands.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeySequence>

#include <iterator>
#include <utility>

namespace {

using T = ZCommandTable;

// Each function is a lambda without captures, so it converts to the plain pointer Run and has to
// work from its two arguments. A row that uses w needs a window that is not null. The short and
// the long press of one key must name the same key set, because bindKeys() pairs them within one
// table: Key_5 copies when short and copies under a new name when long, both in WindowKeys. Two
// rows of one menu must not share a position, or menuItem() finds only the first.
const T::Row rows[] = {
    {T::Attributes, IDS_ATTRS, IDS_HELP_KEY_01, "img/attr.png", Qt::Key_1, T::ShortPress, T::WindowKeys, T::ControlMenu, 4,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_attrs(); }},
    {T::Help, IDS_HELP, IDS_HELP_KEY_01_H, "img/help.png", Qt::Key_1, T::LongPress, T::WindowKeys, T::OptionsMenu, 1,
     [](FileBrowser &, ZWindowCommands *w) { w->slot_showhelp(); }},
    {T::Properties, IDS_PROPERTIES, IDS_HELP_KEY_02, "img/properties.png", Qt::Key_2, T::ShortPress, T::PanelKeys,
     T::ControlMenu, 5, [](FileBrowser &p, ZWindowCommands *) { p.slot_properties(); }},
    {T::Refresh, T::NoText, IDS_HELP_KEY_02_H, nullptr, Qt::Key_2, T::LongPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_refreshCurrentDir(); }},
    {T::View, T::NoText, IDS_HELP_KEY_03, nullptr, Qt::Key_3, T::AtPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_viewfile(); }},
    {T::Copy, IDS_COPY, IDS_HELP_KEY_05, "img/copy.png", Qt::Key_5, T::ShortPress, T::WindowKeys, T::ControlMenu, 1,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_copy(); }},
    {T::CopyUnderNewName, T::NoText, IDS_HELP_KEY_05_H, nullptr, Qt::Key_5, T::LongPress, T::WindowKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_copyWithNewName(); }},
    {T::Move, IDS_MOVE, IDS_HELP_KEY_06, "img/cut.png", Qt::Key_6, T::ShortPress, T::PanelKeys, T::ControlMenu, 2,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_move(); }},
    {T::Rename, IDS_RENAME, IDS_HELP_KEY_06_H, "img/rename.png", Qt::Key_6, T::LongPress, T::PanelKeys, T::ControlMenu, 3,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_rename(); }},
    {T::MakeFolder, IDS_MKDIR, IDS_HELP_KEY_07, "img/mkdir.png", Qt::Key_7, T::ShortPress, T::WindowKeys, T::ControlMenu, 6,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_mkdir(); }},
    {T::FolderToOtherPanel, T::NoText, IDS_HELP_KEY_07_H, nullptr, Qt::Key_7, T::LongPress, T::WindowKeys, T::NoMenu, 0,
     [](FileBrowser &, ZWindowCommands *w) { w->slot_setSamePanel(); }},
    {T::Delete, IDS_DELETE, IDS_HELP_KEY_08, "img/remove.png", Qt::Key_8, T::AtPress, T::PanelKeys, T::ControlMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_rmdir(); }},
    {T::Bookmarks, IDS_BOOKMARKS, IDS_HELP_KEY_09, "img/bookmarks.png", Qt::Key_9, T::ShortPress, T::WindowKeys,
     T::OptionsMenu, 7, [](FileBrowser &, ZWindowCommands *w) { w->slot_bookmarks(); }},
    {T::AddBookmark, T::NoText, IDS_HELP_KEY_09_H, nullptr, Qt::Key_9, T::LongPress, T::WindowKeys, T::NoMenu, 0,
     [](FileBrowser &, ZWindowCommands *w) {
         // The texts are fetched when the key acts, not when the table is built, so building the
         // table does not need zUtils to exist yet.
         if (w->ask(zUtils->msg(IDS_BOOKMARKS), zUtils->msg(IDS_BOOKMARKS_ADD_Q)))
             w->slot_addbookmark();
     }},
    {T::MultiSelect, T::NoText, IDS_HELP_KEY_00, nullptr, Qt::Key_0, T::AtPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.setCheckedListBox(); }},
    {T::SelectAll, T::NoText, IDS_HELP_KEY_ASTERISK, nullptr, Qt::Key_Asterisk, T::ShortPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.setAllSelected(); }},
    {T::SelectSameExtension, T::NoText, IDS_HELP_KEY_ASTERISK_H, nullptr, Qt::Key_Asterisk, T::LongPress, T::PanelKeys,
     T::NoMenu, 0, [](FileBrowser &p, ZWindowCommands *) { p.setSameSelected(); }},
    {T::InvertSelection, T::NoText, IDS_HELP_KEY_POUND, nullptr, Qt::Key_NumberSign, T::AtPress, T::PanelKeys, T::NoMenu,
     0, [](FileBrowser &p, ZWindowCommands *) { p.setInverseSelection(); }},
    {T::FolderUp, T::NoText, IDS_HELP_KEY_CLEAR, nullptr, Qt::Key_F3, T::ShortPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.GoBack(); }},
    {T::History, IDS_HISTORY, IDS_HELP_KEY_CLEAR_H, "img/history.png", Qt::Key_F3, T::LongPress, T::PanelKeys,
     T::OptionsMenu, 8, [](FileBrowser &p, ZWindowCommands *) { p.slot_history(); }},
    {T::FullScreen, IDS_FULLSCREEN, IDS_HELP_KEY_GREEN, "img/fullscreen.png", Qt::Key_F1, T::ShortPress, T::WindowKeys,
     T::OptionsMenu, 5, [](FileBrowser &, ZWindowCommands *w) { w->switchToFullScreen(); }},
    {T::HideAsked, T::NoText, IDS_HELP_KEY_GREEN_H, nullptr, Qt::Key_F1, T::LongPress, T::WindowKeys, T::NoMenu, 0,
     [](FileBrowser &, ZWindowCommands *w) {
         // Only the held key asks first; the HideApp row of the options menu calls the same slot
         // directly.
         if (w->ask(QStringLiteral("Orvane"), zUtils->msg(IDS_HIDEAPP_Q)))
             w->slot_hideApp();
     }},
    // Ours, first after the handset's rows: the list box's own (ZListFind), as
    // are the letter keys that open it too.
    {T::FindByName, T::NoText, IDS_HELP_KEY_04_FIND, nullptr, Qt::Key_4, T::AtPress, T::NoKeys, T::NoMenu, 0, nullptr},
    {T::ListUp, T::NoText, IDS_HELP_KEY_UP, nullptr, Qt::Key_Up, T::AtPress, T::NoKeys, T::NoMenu, 0, nullptr},
    {T::ListDown, T::NoText, IDS_HELP_KEY_DOWN, nullptr, Qt::Key_Down, T::AtPress, T::NoKeys, T::NoMenu, 0, nullptr},
    {T::ListUpHeld, T::NoText, IDS_HELP_KEY_UP_H, nullptr, Qt::Key_Up, T::LongPress, T::NoKeys, T::NoMenu, 0, nullptr},
    {T::ListDownHeld, T::NoText, IDS_HELP_KEY_DOWN_H, nullptr, Qt::Key_Down, T::LongPress, T::NoKeys, T::NoMenu, 0,
     nullptr},
    {T::PreviousPanel, T::NoText, IDS_HELP_KEY_SWITCH, nullptr, Qt::Key_Left, T::AtPress, T::WindowKeys, T::NoMenu, 0,
     [](FileBrowser &, ZWindowCommands *w) { w->SwitchPage(); }},
    {T::NextPanel, T::NoText, IDS_HELP_KEY_SWITCH, nullptr, Qt::Key_Right, T::AtPress, T::WindowKeys, T::NoMenu, 0,
     [](FileBrowser &, ZWindowCommands *w) { w->SwitchPage(); }},
    {T::Open, T::NoText, IDS_HELP_KEY_SELECT, nullptr, Qt::Key_Return, T::AtPress, T::NoKeys, T::NoMenu, 0, nullptr},
    {T::CheckRow, T::NoText, IDS_HELP_KEY_SELECT_MULTI, nullptr, Qt::Key_Return, T::AtPress, T::NoKeys, T::NoMenu, 0,
     nullptr},
    {T::PageUp, T::NoText, IDS_HELP_KEY_PAGEUP, nullptr, Qt::Key_PageUp, T::AtPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.pageUp(); }},
    {T::PageDown, T::NoText, IDS_HELP_KEY_PAGEDOWN, nullptr, Qt::Key_PageDown, T::AtPress, T::PanelKeys, T::NoMenu, 0,
     [](FileBrowser &p, ZWindowCommands *) { p.pageDown(); }},
    {T::CloseKey, T::NoText, IDS_HELP_KEY_CLOSE, nullptr, Qt::Key_F2, T::AtPress, T::NoKeys, T::NoMenu, 0, nullptr},
    {T::LeftSoft, T::NoText, IDS_HELP_KEY_SOFT_LEFT, nullptr, ZDesktopKeys::LeftSoftKey, T::AtPress, T::NoKeys,
     T::NoMenu, 0, nullptr},
    {T::RightSoft, T::NoText, IDS_HELP_KEY_SOFT_RIGHT, nullptr, ZDesktopKeys::RightSoftKey, T::AtPress, T::NoKeys,
     T::NoMenu, 0, nullptr},
    {T::About, IDS_ABOUT, T::NoText, "img/about.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 0,
     [](FileBrowser &, ZWindowCommands *w) { w->about(); }},
    {T::Options, IDS_OPTIONS_TITLE, T::NoText, "img/options.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 2,
     [](FileBrowser &, ZWindowCommands *w) { w->slot_options(); }},
    {T::Control, IDS_CONTROL, T::NoText, "img/control.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 4, nullptr},
    {T::FileSystems, IDS_FS, T::NoText, "img/fs.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 6,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_freespaces(); }},
    // Ours: the active panel's order, after the folder history; Exit stays last.
    {T::Sort, IDS_SORT, T::NoText, "img/sort.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 9,
     [](FileBrowser &p, ZWindowCommands *) { p.slot_sort(); }},
    {T::HideApp, IDS_HIDEAPP, T::NoText, "img/hideapp.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 11,
     [](FileBrowser &, ZWindowCommands *w) { w->slot_hideApp(); }},
    {T::Exit, IDS_EXIT, T::NoText, "img/exit.png", 0, T::AtPress, T::NoKeys, T::OptionsMenu, 12,
     [](FileBrowser &, ZWindowCommands *) { QCoreApplication::quit(); }},
};

// The handset's keys that the interface language names.
const std::pair<int, MessageId> namedKeys[] = {
    {Qt::Key_Up, IDS_KEY_UP},
    {Qt::Key_Down, IDS_KEY_DOWN},
    {Qt::Key_Left, IDS_KEY_LEFT},
    {Qt::Key_Right, IDS_KEY_RIGHT},
    {Qt::Key_PageUp, IDS_KEY_PAGEUP},
    {Qt::Key_PageDown, IDS_KEY_PAGEDOWN},
    {Qt::Key_F1, IDS_KEY_CALL},
    {Qt::Key_Return, IDS_KEY_JOYSTICK},
    {Qt::Key_F2, IDS_KEY_CLOSE},
    {ZDesktopKeys::LeftSoftKey, IDS_KEY_SOFT_LEFT},
    {ZDesktopKeys::RightSoftKey, IDS_KEY_SOFT_RIGHT},
};

// Names found in namedKeys come from the message table and win over the fixed labels below.
QString keyName(int key)
{
    for (const auto &[named, text] : namedKeys) {
        if (named == key)
            return zUtils->msg(text);
    }
    // The labels on the keys themselves.
    switch (key) {
    case Qt::Key_Asterisk:
        return QStringLiteral("*");
    case Qt::Key_NumberSign:
        return QStringLiteral("#");
    // Without this case the default branch would call the key "F3" instead of the label "C".
    case Qt::Key_F3:
        return QStringLiteral("C");
    default:
        // Key_5 gives "5". PortableText keeps the result independent of any translation of Qt's
        // key names.
        return QKeySequence(key).toString(QKeySequence::PortableText); // the digits
    }
}

}

// Points into the static array, so it stays valid as long as the program runs. Going from here to
// end() gives the order of the help dialog.
const ZCommandTable::Row *ZCommandTable::begin()
{
    return std::begin(rows);
}

const ZCommandTable::Row *ZCommandTable::end()
{
    return std::end(rows);
}

// Searches by id rather than indexing, because the rows stand in help order and not in the order
// of the enum.
const ZCommandTable::Row &ZCommandTable::row(Id id)
{
    for (const Row &r : rows) {
        if (r.id == id)
            return r;
    }
    // Getting here is undefined behaviour, so an Id added to the enum needs its row before
    // anything asks for it.
    Q_UNREACHABLE();
}

// A row without a function, such as Control or Open, is silently ignored.
void ZCommandTable::run(Id id, FileBrowser &panel, ZWindowCommands *window)
{
    if (const Run command = row(id).run)
        command(panel, window);
}

// Goes over the rows once and binds AtPress keys straight away, while short and long presses are
// collected first. The panel function is copied into each action and called at the key press, so
// the command runs on whichever panel it returns then. The window pointer is copied too and must
// outlive the actions in the table.
void ZCommandTable::bindKeys(Keys keys, ZKeyTable &table, const std::function<FileBrowser &()> &panel,
                             ZWindowCommands *window)
{
    // Both halves of a key have to reach onHold() in one call, yet they come from separate rows.
    // For Key_6 the Move row fills first and the Rename row fills second.
    QHash<int, std::pair<ZKeyTable::Action, ZKeyTable::Action>> held;
    for (const Row &r : rows) {
        // NoKeys binds nothing even when asked for: most of its rows with a key have no function,
        // and the actions below call theirs without a null check.
        if (r.keys != keys || keys == NoKeys)
            continue;
        // The captured pointer hides the static method run() inside the lambda, so this calls the
        // row's own function.
        ZKeyTable::Action action = [run = r.run, panel, window] { run(panel(), window); };
        if (r.press == AtPress)
            table.onPress(r.key, std::move(action));
        else if (r.press == ShortPress)
            held[r.key].first = std::move(action);
        else
            held[r.key].second = std::move(action);
    }
    // The hash has no fixed order, which does no harm as each key is registered once. A key with
    // just one of the two rows would pass an empty action for the other half.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        table.onHold(it.key(), it->first, it->second);
}

// Only LongPress adds the plus sign; AtPress and ShortPress read alike. The FolderUp row gives "C"
// and the History row "C+", and brackets follow only if there are desktop keys to show.
QString ZCommandTable::helpLabel(const Row &row, bool desktopKeys)
{
    const bool held = row.press == LongPress;
    const QString name = keyName(row.key);
    QString key = name + (held ? QStringLiteral("+") : QString());
    const QStringList desktop = desktopKeys ? ZDesktopKeys::standIns(row.key, held, name) : QStringList();
    if (!desktop.isEmpty())
        key += QStringLiteral(" (%1)").arg(desktop.join(QStringLiteral(", ")));
    return zUtils->msg(IDS_HELP_KEY_LABEL).arg(key);
}

QString ZCommandTable::menuKey(const Row &row, bool desktopKeys)
{
    if (row.key == 0)
        return QString();
    const QString name = keyName(row.key);
    const bool held = row.press == LongPress;
    const QStringList desktop = desktopKeys ? ZDesktopKeys::standIns(row.key, held, name) : QStringList();
    // Takes the first desktop key, or the handset's name if the list is empty, which it also is
    // when desktopKeys is false. Rename then shows "6+".
    return desktop.value(0, name + (held ? QStringLiteral("+") : QString()));
}

// In the options menu positions 3 and 10 belong to no row and give null. Pass a real menu: NoMenu
// at 0 would match the first row that sits in no menu.
const ZCommandTable::Row *ZCommandTable::menuItem(Menu menu, int pos)
{
    for (const Row &r : rows) {
        if (r.menu == menu && r.menuPos == pos)
            return &r;
    }
    return nullptr;
}

// The highest position plus one, not the number of rows, so separators count as well. The options
// menu ends with Exit at 12 and gives 13, though 11 rows belong to it; a menu without rows gives
// 0.
int ZCommandTable::menuSize(Menu menu)
{
    int size = 0;
    for (const Row &r : rows) {
        if (r.menu == menu)
            size = qMax(size, r.menuPos + 1);
    }
    return size;
}
