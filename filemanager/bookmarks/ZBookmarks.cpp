#include "ZBookmarks.h"

#include "RES_ICON_Reader.h"
#include "ZBookmarkProps.h"
#include "ZFormContainer.h"
#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZOperationDialogs.h"
#include "ZOptionsMenu.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>

namespace {
constexpr int nameRegion = 2;
constexpr int textCell = 1;

bool confirm(const QString &text)
{
    return ZOperationDialogs::ask(nullptr, zUtils->msg(IDS_BOOKMARKS), text, "dlgw");
}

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
    if (!withWindow)
        return;

    auto *form = new ZFormContainer(this, {}, 23);
    listBox = new ZListBox(QStringLiteral("%I%M"), form, {}, 40);
    listBox->setFixedSize(238, 225);
    form->addChild(listBox);
    setContentWidget(form);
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
    for (const auto &item : items) {
        if (!item.picture) {
            menu->insertSeparator(index, index);
        } else {
            const QPixmap picture(zUtils->programDir + QLatin1String(item.picture));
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

    LoadBookmarks();
    listBox->setFocus();
}

QString ZBookmarks::iconName(const QString &path)
{
    return path.contains(QLatin1String("/mmc/mmc")) ? QStringLiteral("fm_memory_card_small.k")
                                                     : QStringLiteral("fm_phone_mem_small.k");
}

void ZBookmarks::LoadBookmarks()
{
    QList<ZBookmarkFile::Bookmark> bookmarks;
    if (!listBox || !list.read(&bookmarks))
        return;
    listBox->clear();
    for (const auto &b : std::as_const(bookmarks))
        insertRow(b.name, b.path, -1);
}

void ZBookmarks::insertRow(const QString &name, const QString &path, int index)
{
    auto *row = new ZListBoxItem(listBox, QStringLiteral("%I%M"));
    row->setPixmap(0, QPixmap(zUtils->programDir + QStringLiteral("img/bookmarks.png")));
    const QPixmap icon = RES_ICON_Reader().getIcon(iconName(path), true, 16);
    row->appendSubItem(textCell, name, true, &icon);
    row->appendSubItem(textCell, path, true);
    listBox->insertItem(row, index, zUtils->AutoUpdate == 0);
}

QString ZBookmarks::rowName(int row) const
{
    return listBox->getSubItemText(row, textCell, 0);
}

QString ZBookmarks::rowPath(int row) const
{
    return listBox->getSubItemText(row, textCell, 1);
}

bool ZBookmarks::checkBookmarkExists(const QString &name) const
{
    for (int row = 0; listBox && row < listBox->count(); ++row) {
        if (rowName(row) == name)
            return true;
    }
    return false;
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
        if (!(checkFile ? checkBookmarkExists2(*name) : checkBookmarkExists(*name)))
            return true;
        if (!confirm(zUtils->msg(IDS_BOOKMARKS_EXISTS)))
            return false;
        name->clear();
    }
}

void ZBookmarks::addBookmarkByButton(const QString &name, const QString &path)
{
    QString newName = name;
    QString newPath = path;
    if (askNewBookmark(&newName, &newPath, true))
        editBookmark(QString(""), newName, newPath);
}

void ZBookmarks::itemHighlighted(int row)
{
    selectedPath = rowPath(row);
}

void ZBookmarks::itemSelected(int row)
{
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
    if (editBookmark(QString(""), name, path))
        insertRow(name, path, -1);
    else
        LoadBookmarks();
}

void ZBookmarks::slot_bookmark_edit()
{
    const int row = listBox->currentItem();
    if (row < 0)
        return;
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
    listBox->removeItem(row);
    insertRow(newName, newPath, row);
    listBox->setCurrentItem(row);
}

void ZBookmarks::slot_bookmark_delete()
{
    const int row = listBox->currentItem();
    if (row < 0)
        return;
    if (delBookmark(rowName(row)))
        listBox->removeItem(row);
    else
        LoadBookmarks();
}
