/*
 * Runs the bookmarks window and keeps its rows in step with the list file. m_bookmarks mirrors the
 * file's bookmarks: a slot first changes the file through editBookmark or delBookmark, and only
 * when that succeeds makes the same change to m_bookmarks and calls showRows; after a failure it
 * reloads the file instead. Opening a bookmark stores its path in selectedPath and accepts the
 * dialog, so the caller reads the path after exec.
 */
#include "ZBookmarks.h"

#include "RES_ICON_Reader.h"
#include "ZBookmarkProps.h"
#include "ZFormContainer.h"
#include "ZListBox.h"
#include "ZOperationDialogs.h"
#include "ZOptionsMenu.h"
#include "ZPicture.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace {
constexpr int nameRegion = 2;

bool confirm(const QString &text)
{
    return ZOperationDialogs::ask(nullptr, zUtils->msg(IDS_BOOKMARKS), text, "dlgw");
}

// Hands the result through unchanged, so that editBookmark and delBookmark can report a failure
// and return it in one step.
bool saved(bool written)
{
    if (!written)
        ZOperationDialogs::tell(nullptr, zUtils->msg(IDS_ERROR), zUtils->msg(IDS_BOOKMARKS_SAVE_ERROR), "dlgw");
    return written;
}
}

ZBookmarks::ZBookmarks(bool withWindow)
    : list(zUtils->programDir + QStringLiteral("bookmarks.lst"))
{
    // Without the window, listBox and menu stay null. LoadBookmarks checks for that; the slots and
    // showRows do not, and need the window.
    if (!withWindow)
        return;

    auto *form = new ZFormContainer(this, {}, 23);
    listBox = new ZListBox(QStringLiteral("%I%M"), form, {}, 40);
    listBox->setFixedSize(238, 225);
    form->addChild(listBox);
    setContentWidget(form);
    // A size of zero or less leaves the list box with the font it already has.
    if (zUtils->FontSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(zUtils->FontSize);
        for (int state = 0; state < ZListBox::States; ++state)
            listBox->setItemFont(nameRegion, state, font);
    }
    // A long name or path under the cursor scrolls, whatever the font.
    for (int region = 0; region < ZListBox::Regions; ++region) {
        listBox->setMarquee(region, true);
        listBox->setEllipsis(region, QStringLiteral("..."));
    }
    listBox->setHoldTime(zUtils->HoldTime);
    connect(listBox, &ZListBox::highlighted, this, &ZBookmarks::itemHighlighted);
    connect(listBox, &ZListBox::selected, this, &ZBookmarks::itemSelected);

    menu = new ZOptionsMenu(QRect(), this, nullptr, {}, 54);
    menu->setItemSpacing(10);
    const struct {
        const char *picture;
        QString text;
        void (ZBookmarks::*slot)();
    } items[] = {
        {"img/bookmark_open.png", zUtils->msg(IDS_BOOKMARKS_OPEN), &ZBookmarks::slot_bookmark_open},
        {nullptr, QString(), nullptr},
        {"img/bookmark_add.png", zUtils->msg(IDS_BOOKMARKS_ADD), &ZBookmarks::slot_bookmark_add},
        {"img/bookmark_edit.png", zUtils->msg(IDS_BOOKMARKS_EDIT), &ZBookmarks::slot_bookmark_edit},
        {"img/bookmark_del.png", zUtils->msg(IDS_BOOKMARKS_DELETE), &ZBookmarks::slot_bookmark_delete},
    };
    int index = 0;
    // An entry without a picture is a separator, but it still takes up an index: open is 0, the
    // separator 1, add 2, edit 3 and delete 4.
    for (const auto &item : items) {
        if (!item.picture) {
            menu->insertSeparator(index, index);
        } else {
            const QPixmap picture = ZPicture::load(zUtils->programDir + QLatin1String(item.picture));
            menu->insertItem(item.text, nullptr, &picture, true, index, index);
            menu->connectItem(index, this, item.slot);
        }
        ++index;
    }

    setMainWidgetTitle(zUtils->msg(IDS_BOOKMARKS));
    ZSoftKey *softKey = getSoftKey(true);
    softKey->setOptMenu(ZSoftKey::LEFT, menu);
    softKey->setTextForOptMenuHide(zUtils->msg(IDS_FUNCTIONS));
    softKey->setTextForOptMenuShow(zUtils->msg(IDS_CHOISE), zUtils->msg(IDS_CANCEL));
    softKey->setText(ZSoftKey::LEFT, zUtils->msg(IDS_FUNCTIONS));
    softKey->setText(ZSoftKey::RIGHT, zUtils->msg(IDS_OPT_CANCEL));
    softKey->setClickedSlot(ZSoftKey::RIGHT, this, &ZBookmarks::reject);

    // The pictures have to be there before LoadBookmarks, since showRows hands them to the row
    // source it makes.
    m_pictures.row = ZPicture::load(zUtils->programDir + QStringLiteral("img/bookmarks.png"));
    m_pictures.card = RES_ICON_Reader().getIcon(QStringLiteral("fm_memory_card_small.k"), true, 16);
    m_pictures.phone = RES_ICON_Reader().getIcon(QStringLiteral("fm_phone_mem_small.k"), true, 16);
    LoadBookmarks();
    listBox->setFocus();
}

QString ZBookmarks::iconName(const QString &path)
{
    return ZBookmarkRows::onMemoryCard(path) ? QStringLiteral("fm_memory_card_small.k")
                                             : QStringLiteral("fm_phone_mem_small.k");
}

void ZBookmarks::LoadBookmarks()
{
    QList<ZBookmarkFile::Bookmark> bookmarks;
    // When the file cannot be read, the rows already shown stay as they are.
    if (!listBox || !list.read(&bookmarks))
        return;
    m_bookmarks = bookmarks;
    showRows(-1, false);
}

void ZBookmarks::showRows(int current, bool highlight)
{
    // Each call makes a new source from the present m_bookmarks, so it has to follow every change
    // to them.
    listBox->setSource(std::make_unique<ZBookmarkRows>(listBox, m_bookmarks, m_pictures));
    // A negative current skips the selection, as when the list is first loaded or its last
    // bookmark has been deleted.
    if (current >= 0)
        listBox->setCurrentItem(current, highlight);
}

QString ZBookmarks::rowName(int row) const
{
    // The range check lets callers pass any row, -1 included; the answer is then an empty string.
    return row >= 0 && row < m_bookmarks.size() ? m_bookmarks.at(row).name : QString();
}

QString ZBookmarks::rowPath(int row) const
{
    return row >= 0 && row < m_bookmarks.size() ? m_bookmarks.at(row).path : QString();
}

bool ZBookmarks::checkBookmarkExists(const QString &name) const
{
    // Looks at the rows in memory, without reading the file, so it also works when the list cannot
    // be opened.
    return std::any_of(m_bookmarks.cbegin(), m_bookmarks.cend(),
                       [&name](const ZBookmarkFile::Bookmark &b) { return b.name == name; });
}

bool ZBookmarks::checkBookmarkExists2(const QString &name) const
{
    return list.contains(name);
}

bool ZBookmarks::editBookmark(const QString &oldName, const QString &newName, const QString &newPath)
{
    return saved(list.edit(oldName, newName, newPath));
}

bool ZBookmarks::delBookmark(const QString &name)
{
    return saved(list.remove(name));
}

bool ZBookmarks::askNewBookmark(QString *name, QString *path, bool checkFile)
{
    for (;;) {
        {
            // The popup lives in its own block, so it is gone before the question about a taken
            // name comes up.
            ZBookmarkProps props(*name, *path, false);
            if (props.exec() != QDialog::Accepted)
                return false;
            *name = props.name;
            *path = props.path;
        }
        // A list that cannot be changed is no reason to call the name taken: the
        // add then says that the list could not be saved.
        if (checkFile && !list.canChange())
            return true;
        // checkFile picks what the name is compared with: the file when there is no window and so
        // no rows, the rows otherwise.
        if (!(checkFile ? checkBookmarkExists2(*name) : checkBookmarkExists(*name)))
            return true;
        if (!confirm(zUtils->msg(IDS_BOOKMARKS_EXISTS)))
            return false;
        // The path typed last is kept, so the user has only a new name to enter.
        name->clear();
    }
}

void ZBookmarks::addBookmarkByButton(const QString &name, const QString &path)
{
    QString newName = name;
    QString newPath = path;
    // The result needs no check here: editBookmark has already told the user about a failure.
    if (askNewBookmark(&newName, &newPath, true))
        editBookmark(QString(""), newName, newPath);
}

void ZBookmarks::itemHighlighted(int row)
{
    selectedPath = rowPath(row);
}

void ZBookmarks::itemSelected(int row)
{
    // Set before the question, because accept ends the dialog and the caller then reads it.
    selectedPath = rowPath(row);
    if (confirm(zUtils->msg(IDS_BOOKMARKS_OPEN_Q)))
        accept();
}

void ZBookmarks::slot_bookmark_open()
{
    const int row = listBox->currentItem();
    if (row < 0)
        return;
    selectedPath = rowPath(row);
    accept();
}

void ZBookmarks::slot_bookmark_add()
{
    QString name;
    QString path;
    if (!askNewBookmark(&name, &path, false))
        return;
    if (editBookmark(QString(""), name, path)) {
        // The file gets the new line at its end, so the row is appended as well and the order
        // matches without a reload.
        m_bookmarks.append({name, path});
        showRows(listBox->currentItem(), false);
    } else {
        LoadBookmarks();
    }
}

void ZBookmarks::slot_bookmark_edit()
{
    const int row = listBox->currentItem();
    if (row < 0)
        return;
    // Taken before the popup opens, as the old name is what finds the line in the file.
    const QString oldName = rowName(row);
    QString newName;
    QString newPath;
    {
        ZBookmarkProps props(oldName, rowPath(row), true);
        if (props.exec() != QDialog::Accepted)
            return;
        newName = props.name;
        newPath = props.path;
    }
    if (!editBookmark(oldName, newName, newPath)) {
        LoadBookmarks();
        return;
    }
    m_bookmarks[row] = {newName, newPath};
    showRows(row, true);
}

void ZBookmarks::slot_bookmark_delete()
{
    const int row = listBox->currentItem();
    if (row < 0)
        return;
    if (delBookmark(rowName(row))) {
        // The row after it takes its place, the one before it at the end.
        m_bookmarks.removeAt(row);
        // With three rows, deleting row 2 leaves two, and qMin(2, 1) selects row 1; deleting row 0
        // selects the new row 0. Deleting the only row gives -1, and nothing is selected.
        showRows(qMin(row, int(m_bookmarks.size()) - 1), true);
    } else {
        LoadBookmarks();
    }
}
