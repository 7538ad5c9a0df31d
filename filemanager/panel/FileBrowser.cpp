/*
 * Runs one of two file panels: it lists a folder into the inherited list box, moves between
 * folders, keeps the marks and totals of multi-select mode, and starts the file commands. Listings
 * go through setDir, which rebuilds the rows from nothing, so callers that want to keep the cursor
 * or the marks take them before it and put them back after. A folder named while the panel is
 * hidden is only noted, and read on the first show or by a call that needs rows. Each panel
 * registers its state with zUtils under index 1 or 2, which is how a command here finds the
 * opposite panel.
 */
#include "FileBrowser.h"

#include "ZAttributes.h"
#include "ZCommandTable.h"
#include "ZCopyMove.h"
#include "ZCopyRun.h"
#include "ZDeletion.h"
#include "ZDirListing.h"
#include "ZFSPropsDialog.h"
#include "ZFileName.h"
#include "ZFileOpener.h"
#include "ZKeyTable.h"
#include "ZListBoxItem.h"
#include "ZNameCommands.h"
#include "ZMessageDlg.h"
#include "ZOperationScreen.h"
#include "ZPanelRows.h"
#include "ZPath.h"
#include "ZProgramDir.h"
#include "ZSingleSelectDlg.h"
#include "ZSortTexts.h"
#include "ZUtils.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QSet>

#include <sys/statfs.h>

namespace {
const QString ParentName = QStringLiteral("..");
}

FileBrowser::FileBrowser(const QString &nameFilter, bool foldersOnly, const QString &itemType, QWidget *parent,
                         Qt::WindowFlags flags, int widgetClass, int panelIndex)
    : ZListBox(itemType, parent, flags, widgetClass)
    , m_nameFilter(nameFilter)
    , m_foldersOnly(foldersOnly)
    , m_keys(std::make_unique<ZKeyTable>(this))
    , m_screen(new ZOperationScreen(this, this))
{
    // Any index but 2 counts as the first panel, so the two-way choices on m_state.index below
    // have no third case.
    m_state.index = panelIndex == 2 ? 2 : 1;
    // zUtils gets a pointer to a member of this object, so the destructor has to withdraw it.
    zUtils->setPanelState(m_state.index, &m_state);
    programDir = zUtils->programDir;
    // Callers name the folder to show before the panel is shown.
    setDirWhenShown(QDir::currentPath());
    connect(this, &ZListBox::highlighted, this, &FileBrowser::itemHighlighted);
    connect(this, &ZListBox::selected, this, &FileBrowser::itemSelected);
    connect(this, &ZListBox::shownRowsChanged, this, &FileBrowser::statusChanged);
    connect(m_screen, &ZOperationScreen::runTitleChanged, this, &FileBrowser::runTitleChanged);
    setHoldTime(zUtils->HoldTime);
    // The folder worked out from the program's own start argument wins over the shared one, unless
    // it comes out empty.
    const QStringList args = QCoreApplication::arguments();
    const QString own = getProgramDir(args.value(0));
    if (!own.isEmpty())
        programDir = own;
    // The handset drew a point as one pixel; a desktop point is larger.
    QFont font = QApplication::font();
    // Qt takes only pixel sizes above zero. A FontSize of 0 is raised to 1 here but never applied,
    // as the loop condition below then skips setItemFont.
    font.setPixelSize(qMax(1, zUtils->FontSize));
    for (int region = 0; region < Regions; ++region) {
        for (int state = 0; zUtils->FontSize > 0 && state < States; ++state)
            setItemFont(region, state, font);
        setMarquee(region, true);
        setEllipsis(region, QStringLiteral("..."));
    }
    setVScrollBarMode(zUtils->ScrollBar == 0 ? AlwaysOff : Auto);
    setFindByTyping(true);
    setupKeys();
}

FileBrowser::~FileBrowser()
{
    // The entry is cleared only while it still points to this panel's state, so a panel registered
    // later under the same index keeps its own.
    if (zUtils && &zUtils->panelState(m_state.index) == &m_state)
        zUtils->setPanelState(m_state.index, nullptr);
}

// Gathers the marked paths from the rows at the time of the call. The result refers to the member
// itself, so a reference kept from an earlier call changes with the next one.
const ZPanelState &FileBrowser::state()
{
    // Filling the list made its first row current without telling: that row is
    // the one under the cursor until it moves.
    if (currentItemPath.isEmpty() && currentItem() >= 0)
        currentItemPath = currentDir + QLatin1Char('/') + itemName(currentItem());
    m_state.checked.clear();
    for (int row = 0; checkedListBox && row < count(); ++row) {
        if (itemChecked(row))
            m_state.checked.append(currentDir + QLatin1Char('/') + itemName(row));
    }
    return m_state;
}

// Gives the other panel's state as it was last stored. Unlike state(), this does not collect marks
// anew.
const ZPanelState &FileBrowser::otherPanel() const
{
    return zUtils->panelState(m_state.index == 1 ? 2 : 1);
}

// Returns a reference into the shared settings, so an assignment to lastPath() changes the setting
// of this panel.
QString &FileBrowser::lastPath() const
{
    return m_state.index == 1 ? zUtils->Panel1LastPath : zUtils->Panel2LastPath;
}

void FileBrowser::saveCurrentItem()
{
    // A folder still waiting has no rows yet, and the fallback below needs the name of row 0.
    listPending();
    m_state.savedItem = currentItemPath.isEmpty() ? currentDir + QLatin1Char('/') + itemName(0) : currentItemPath;
}

void FileBrowser::showFromOtherPanel(const QString &path)
{
    // Done before the listing replaces currentDir: the history gets the folder being left, not the
    // new one.
    addToHistory(currentDir);
    slot_setSamePanel(path);
    lastPath() = path;
    m_state.savedItem = path;
}

void FileBrowser::listFolder(const QString &folder)
{
    setDir(folder);
}

void FileBrowser::listFolderKeepingRow(const QString &folder)
{
    const int row = currentItem();
    setDir(folder);
    const int n = count();
    // The cursor stays at its row number, whatever entry is there now, and moves to the last row
    // if the list got shorter: row 7 with 5 rows left becomes row 4.
    setCurrentItem(row < n ? row : n - 1, true);
}

void FileBrowser::refresh()
{
    slot_refreshCurrentDir();
}

void FileBrowser::leaveMultiSelect()
{
    // setCheckedListBox toggles, so without this test the call would switch multi-select on.
    if (checkedListBox)
        setCheckedListBox();
    // Every file command ends here: what it wrote or removed shows in the space left.
    readFreeSpace();
}

QString FileBrowser::getProgramDir(const QString &path)
{
    return ZProgramDir::of(path);
}

void FileBrowser::setupKeys()
{
    ZCommandTable::bindKeys(ZCommandTable::PanelKeys, *m_keys, [this]() -> FileBrowser & { return *this; }, nullptr);
}

void FileBrowser::showEvent(QShowEvent *event)
{
    listPending();
    ZListBox::showEvent(event);
}

// Costs nothing once the folder was listed, since setDir resets m_pending; whatever needs rows can
// call it first.
void FileBrowser::listPending()
{
    if (m_pending)
        setDir(QString(m_pendingDir)); // setDir clears the member
}

void FileBrowser::keyPressEvent(QKeyEvent *event)
{
    if (m_keys->keyPress(event))
        return;
    ZListBox::keyPressEvent(event);
}

void FileBrowser::keyReleaseEvent(QKeyEvent *event)
{
    if (m_keys->keyRelease(event))
        return;
    // A release the key table does not take goes straight to QWidget, past ZListBox.
    QWidget::keyReleaseEvent(event);
}

QString FileBrowser::itemName(int row) const
{
    // With a ZPanelRows source the name comes from the listing. Otherwise it is read from the
    // item's text, in column 2 in multi-select mode and column 1 outside it; a row without an item
    // gives an empty name.
    if (const ZPanelRows *listed = rows())
        return listed->name(row);
    const ZListBoxItem *it = item(row);
    return it ? it->getSubItemText(checkedListBox ? 2 : 1, 0) : QString();
}

void FileBrowser::setDirWhenShown(const QString &path)
{
    if (isVisible()) {
        setDir(path);
        return;
    }
    clear();
    m_state.folder = ZPath::normalised(QDir(path).absolutePath());
    // currentDir moves only to a folder that can be read, as in setDir, while m_state.folder names
    // the requested one either way.
    if (ZDirListing::readable(path))
        currentDir = ZDirListing::absolutePath(path);
    m_pendingDir = path;
    m_pending = true;
}

void FileBrowser::setDir(const QString &path)
{
    m_pending = false;
    m_pendingDir.clear();
    clear();
    // What the panel shows from now on, even when it cannot be read: the title
    // bar names it, and the commands act on it.
    m_state.folder = ZPath::normalised(QDir(path).absolutePath());
    m_icons.beginListing({zUtils->CustomIcons == 1, zUtils->CustomFolder == 1, zUtils->CustomIconConfig, programDir});
    ZPanelRows::Options options;
    options.multiSelect = checkedListBox;
    options.showDate = zUtils->ShowDate == 1;
    options.secondLine = zUtils->SecondLine == 1;
    options.customFiles = zUtils->CustomIcons == 1;
    options.foldersOnly = m_foldersOnly;
    options.nameFilter = m_nameFilter;
    options.programDir = programDir;
    auto rows = std::make_unique<ZPanelRows>(this, &m_icons, options, path);
    rows->listing().setOrder(sortOrder());
    m_checkedCount = 0;
    m_checkedBytes = 0;
    // The sizes are kept by row number, and recountChecked discards them only when the row count
    // differs. Left in place, they would be counted for another folder with equally many rows.
    m_fileSizes.clear();
    // On failure the list stays empty and currentDir keeps the previous folder, though
    // m_state.folder already names the new one.
    if (!rows->listing().read(path)) {
        emit statusChanged();
        return;
    }
    currentDir = ZDirListing::absolutePath(path);
    // The flag is true only outside multi-select, below the root, and when the listing brought no
    // parent entry of its own.
    rows->finish(!checkedListBox && !rows->listing().hasParentEntry() && currentDir != QLatin1String("/")
                 && currentDir.size() > 1);
    setSource(std::move(rows));
    readFreeSpace();
}

ZSortOrder FileBrowser::sortOrder() const
{
    return m_state.index == 1 ? zUtils->Panel1SortOrder : zUtils->Panel2SortOrder;
}

void FileBrowser::setSortOrder(ZSortOrder order)
{
    (m_state.index == 1 ? zUtils->Panel1SortOrder : zUtils->Panel2SortOrder) = order;
    // The new order is stored by now, so a waiting folder is listed in it, and the cursor and
    // marks are then taken from real rows.
    listPending();
    const QString current = itemName(currentItem());
    // Marks are remembered by name, because the new order gives the same entries other row
    // numbers.
    QSet<QString> checked;
    for (int row = 0; checkedListBox && row < count(); ++row) {
        if (itemChecked(row))
            checked.insert(itemName(row));
    }
    setDir(currentDir);
    for (int row = 0; !checked.isEmpty() && row < count(); ++row) {
        if (checked.contains(itemName(row)))
            checkItem(row, true);
    }
    recountChecked();
    setPrevCurrentItem(current);
}

void FileBrowser::slot_sort()
{
    // Declared outside the block so that it outlives the dialog, which is destroyed before the
    // panel is listed again.
    int chosen = -1;
    {
        ZSingleSelectDlg dlg(zUtils->msg(IDS_SORT), zUtils->msg(IDS_SORT_PROMPT), nullptr, "ZSingleSelectDlg", true);
        dlg.addItemsList(ZSortTexts::choiceNames(zUtils->msg(IDS_SORT_CODES)));
        dlg.getListBox()->setCurrentRow(sortOrder().choiceIndex());
        if (dlg.exec() != 1)
            return;
        chosen = dlg.getCheckedItemIndex();
    }
    if (chosen >= 0 && chosen < ZSortOrder::Choices)
        setSortOrder(ZSortOrder::choice(chosen));
}

void FileBrowser::readFreeSpace()
{
    struct statfs fs;
    const bool known = !currentDir.isEmpty() && ::statfs(ZFileName::encode(currentDir).constData(), &fs) == 0;
    // -1 stands for unknown. Both factors are widened first: 1,000,000 blocks of 4096 bytes make
    // 4,096,000,000, more than a signed 32-bit number holds.
    m_freeBytes = known ? qint64(fs.f_bavail) * qint64(fs.f_bsize) : -1;
    emit statusChanged();
}

void FileBrowser::recountChecked()
{
    const ZPanelRows *listed = rows();
    const int n = count();
    m_checkedCount = 0;
    m_checkedBytes = 0;
    if (checkedListBox && listed) {
        // -1 marks a size not asked for yet. Each row is asked when first counted, so marking a
        // third file after two others looks up one size, not three.
        if (m_fileSizes.size() != size_t(n))
            m_fileSizes.assign(size_t(n), -1);
        for (int row = 0; row < n; ++row) {
            if (!itemChecked(row))
                continue;
            ++m_checkedCount;
            qint64 &size = m_fileSizes[size_t(row)];
            if (size < 0)
                size = listed->fileSize(row);
            m_checkedBytes += size;
        }
    }
    emit statusChanged();
}

// Null when the list has no source or one of another type, so callers test the result.
const ZPanelRows *FileBrowser::rows() const
{
    return dynamic_cast<const ZPanelRows *>(source());
}

void FileBrowser::slot_setSamePanel(const QString &path)
{
    setDir(path);
}

void FileBrowser::slot_refreshCurrentDir()
{
    // A new listing would lose the marks, so multi-select mode is left alone.
    if (checkedListBox)
        return;
    // Before the first cursor move there is no entry to start from: the listed
    // folder itself is re-read.
    if (currentItemPath.isEmpty()) {
        const int row = currentItem();
        setDir(currentDir);
        // Keeps the row within the new list: row 7 of a list now 5 long becomes 4, and an empty
        // list gives 0.
        setCurrentItem(qMax(0, qMin(row, count() - 1)));
        return;
    }
    // The folder comes from the entry under the cursor. If that entry is gone after the listing,
    // the cursor goes to the first row.
    const QString folder = ZUtils::ExtractFilePath(currentItemPath);
    const QString name = ZUtils::ExtractFileName(currentItemPath);
    setDir(folder);
    setPrevCurrentItem(name);
}

void FileBrowser::itemHighlighted(int row)
{
    currentItemPath = currentDir + QLatin1Char('/') + itemName(row);
    emit statusChanged();
}

void FileBrowser::itemSelected(int row)
{
    if (checkedListBox) {
        recountChecked(); // the list box has just turned the row's mark
        return;
    }
    const QString name = itemName(row);
    const QString path = currentDir + QLatin1Char('/') + name;
    if (ZFileName::isFolder(path)) {
        // Copied before setDir replaces currentDir: going up from /a/b lists /a and puts the
        // cursor on b.
        const QString left = currentDir;
        setDir(path);
        if (name == ParentName)
            setPrevCurrentItem(ZPath::lastName(left));
        else
            setCurrentItem(0);
        emit picked(path);
        addToHistory(path);
    } else if (ZFileName::isFile(path)) {
        currentItemPath = path;
        launchApp(currentItemPath);
    }
    // Reached for files as well as folders, so the last path can be a file's full path.
    storeOpenedPath(path);
}

void FileBrowser::storeOpenedPath(const QString &path)
{
    lastPath() = path;
}

void FileBrowser::GoBack()
{
    if (checkedListBox)
        return;
    const QString left = currentDir;
    const QString parent = ZUtils::cutLastDir(currentDir);
    setDir(parent);
    setPrevCurrentItem(ZPath::lastName(left));
    emit isFilePicked(false);
    emit picked(parent);
    addToHistory(parent);
}

void FileBrowser::setPrevCurrentItem(const QString &path)
{
    // A slash at the start is kept: "/alpha" names no row.
    const QString name = path.lastIndexOf(QLatin1Char('/')) > 0 ? ZPath::lastName(path) : path;
    if (const ZPanelRows *listed = rows()) {
        // A negative answer from find means no such row, and the first row is taken instead.
        setCurrentItem(qMax(0, listed->find(name)));
        return;
    }
    const int n = count();
    for (int row = 0; row < n; ++row) {
        if (itemName(row) == name) {
            setCurrentItem(row);
            return;
        }
    }
    setCurrentItem(0);
}

void FileBrowser::setCheckedListBox()
{
    const int row = currentItem();
    // Turned before the listing, because setDir builds the rows for the mode this flag gives.
    checkedListBox = !checkedListBox;
    setDir(currentDir);
    setCurrentItem(row);
}

void FileBrowser::setAllChecked(bool checked)
{
    const int n = count();
    for (int row = 0; row < n; ++row)
        checkItem(row, checked);
    // One count after the loop, so the totals and statusChanged are not worked out for every row.
    recountChecked();
}

void FileBrowser::setAllSelected()
{
    if (!checkedListBox)
        setCheckedListBox();
    // allSelected remembers the direction of the last call and is shared with setSameSelected:
    // after either has marked rows, the next call of either clears them.
    setAllChecked(!allSelected);
    allSelected = !allSelected;
}

// Takes what follows the last dot: "a.tar.GZ" gives "gz" and ".profile" gives "profile". A name
// without a dot, or ending in one, gives an empty text.
QString FileBrowser::lowerExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

void FileBrowser::setSameSelected()
{
    // Read before multi-select is switched on, since that lists the folder again.
    const QString name = itemName(currentItem());
    const QString ext = lowerExtension(name);
    if (ZFileName::isFolder(currentDir + QLatin1Char('/') + name) || ext.isEmpty())
        return;
    if (!checkedListBox)
        setCheckedListBox();
    const int n = count();
    for (int row = 0; row < n; ++row) {
        if (lowerExtension(itemName(row)) == ext)
            checkItem(row, !allSelected);
    }
    allSelected = !allSelected;
    recountChecked();
}

void FileBrowser::setInverseSelection()
{
    if (!checkedListBox)
        return;
    // After an inversion the marks are mixed, so the next setAllSelected starts by marking
    // everything.
    allSelected = false;
    const int n = count();
    for (int row = 0; row < n; ++row)
        checkItem(row, !itemChecked(row));
    recountChecked();
}

// One less than the rows in view, so a page keeps one row of the previous one. With 100 rows and
// rows 10 to 19 shown it gives 9. The last row of the list is not counted: rows 90 to 99 give 8.
int FileBrowser::pageSize() const
{
    const int n = count();
    const int top = topItem();
    const int shown = top < 0 ? 0 : qMax(0, qMin(bottomItem(), n - 2) - top + 1);
    return shown - 1;
}

void FileBrowser::pageUp()
{
    if (count() == 0)
        return;
    const int p = pageSize();
    const int c = currentItem();
    // With a page of 9, row 12 goes to 3, and rows 0 to 9 all go to 0.
    setCurrentItem(c > p - 1 ? c - p : 0);
}

void FileBrowser::pageDown()
{
    const int n = count();
    if (n == 0)
        return;
    const int p = pageSize();
    const int c = currentItem();
    // With 100 rows and a page of 9, row 10 goes to 19, while rows from 90 on go to the last row,
    // 99.
    if (c < n - p - 1) {
        setBottomItem(c + p);
        setCurrentItem(c + p);
    } else {
        setCurrentItem(n - 1);
    }
}

void FileBrowser::addToHistory(const QString &path)
{
    // Compared as unsigned numbers, so a negative HistoryCount becomes a huge limit and drops
    // nothing.
    if (uint(history.size()) >= uint(zUtils->HistoryCount) && !history.isEmpty())
        history.removeFirst();
    QString normal = ZPath::normalised(path);
    // A path that is not a folder is replaced by the one it lies in: /a/b.txt is noted as /a.
    if (!ZFileName::isFolder(normal))
        normal = ZUtils::cutLastDir(normal);
    // A folder visited again moves to the end instead of appearing twice.
    history.removeAll(normal);
    history.append(normal);
}

void FileBrowser::slot_history()
{
    if (history.isEmpty())
        return;
    int chosen = -1;
    {
        ZSingleSelectDlg dlg(zUtils->msg(IDS_HISTORY), zUtils->msg(IDS_HISTORY_SELECT), nullptr, "ZSingleSelectDlg",
                             true);
        QListWidget *list = dlg.getListBox();
        if (zUtils->FontSize > 0) {
            QFont font = QApplication::font();
            font.setPixelSize(zUtils->FontSize);
            list->setFont(font);
        }
        // Folders of one tree begin alike: cut in the middle, the ends stay apart.
        list->setTextElideMode(Qt::ElideMiddle);
        dlg.addItemsList(history);
        if (dlg.exec() != 1)
            return;
        chosen = dlg.getCheckedItemIndex();
    }
    if (chosen < 0 || chosen >= history.size())
        return;
    // A copy, because addToHistory below removes and appends entries of the same list.
    const QString folder = history.at(chosen);
    // The folder may have been removed since it was noted.
    if (!ZFileName::isFolder(folder))
        return;
    setDir(folder);
    emit isFilePicked(false);
    emit picked(folder);
    addToHistory(folder);
    lastPath() = folder;
}

void FileBrowser::launchApp(const QString &path)
{
    // The callback holds its own copy of the path, so the message names this file even if the
    // cursor has moved by then.
    ZFileOpener::launchApp(path, this, [this, path](const QString &opener) { tellUnopened(path, opener); });
}

void FileBrowser::launchExecutableApp(const QString &path)
{
    ZFileOpener::launchExecutableApp(path);
}

void FileBrowser::autoOpenApp(const QString &path)
{
    ZFileOpener::autoOpenApp(path, this, [this, path](const QString &opener) { tellUnopened(path, opener); });
}

void FileBrowser::tellUnopened(const QString &path, const QString &opener)
{
    const QString name = ZFileName::shown(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    // Both texts go into one arg call, so a "%2" inside a file name is shown as it is and not
    // replaced by the opener.
    ZMessageDlg notice(QStringLiteral("Orvane"), zUtils->msg(IDS_OPEN_NO_PROGRAM).arg(name, opener), ZMessageDlg::TypeOK,
                       0, this, "dlgw", true);
    notice.exec();
}

void FileBrowser::slot_viewfile()
{
    if (!ZFileName::isFile(currentItemPath))
        return;
    const QString viewer = zUtils->TextViewerPath;
    if (ZFileName::isFile(viewer)) {
        ZFileOpener::viewFile(viewer, currentItemPath);
        QCoreApplication::processEvents();
        return;
    }
    ZMessageDlg notice(QStringLiteral("Orvane"), zUtils->msg(IDS_TEXTVIEWER).arg(viewer), ZMessageDlg::TypeOK, 0, this,
                       "dlgw", true);
    notice.exec();
}

ZOperationObserver &FileBrowser::observer()
{
    return *m_screen;
}

void FileBrowser::slot_copy()
{
    // The helper lives for this one call, and state() collects the marks just before it starts, as
    // in the commands that follow.
    ZCopyMove(state(), otherPanel(), *this).copy();
}

void FileBrowser::slot_move()
{
    ZCopyMove(state(), otherPanel(), *this).move();
}

void FileBrowser::CopyMove(bool move)
{
    ZCopyMove(state(), otherPanel(), *this).CopyMove(move);
}

void FileBrowser::copyFiles(const QStringList &sources, const QString &destination, bool move, const QString &newName)
{
    ZCopyMove(state(), otherPanel(), *this).copyFiles(sources, destination, move, newName);
}

void FileBrowser::slot_copyWithNewName()
{
    ZCopyMove(state(), otherPanel(), *this).copyWithNewName();
}

void FileBrowser::slot_rmdir()
{
    removeSelected(true);
}

void FileBrowser::removeSelected(bool confirm)
{
    ZDeletion(state(), *this).removeSelected(confirm);
}

void FileBrowser::slot_rename()
{
    ZNameCommands(state(), *this).rename();
}

void FileBrowser::slot_mkdir()
{
    ZNameCommands(state(), *this).mkdir();
}

void FileBrowser::slot_attrs()
{
    // Changing attributes reports to the operation screen; properties() below is given no
    // observer.
    ZAttributes(state().highlighted, this, &observer()).attrs();
}

void FileBrowser::slot_properties()
{
    ZAttributes(state().highlighted, this).properties();
}

void FileBrowser::slot_freespaces()
{
    qDebug() << "*** slot_freespaces() running...";
    ZFSPropsDialog dlg;
    dlg.exec();
}
