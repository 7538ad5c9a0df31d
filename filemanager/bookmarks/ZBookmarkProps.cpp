/*
 * Builds a popup with two line edits and checks what was typed before it lets the popup close. The
 * constructor only fills the edits; the public name and path stay empty until accept has passed
 * its checks and copied the trimmed texts into them. A caller therefore reads them after exec has
 * returned Accepted, and while the popup still exists.
 */
#include "ZBookmarkProps.h"

#include "ZFormContainer.h"
#include "ZLineEdit.h"
#include "ZLineText.h"
#include "ZOperationDialogs.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QVBoxLayout>

ZBookmarkProps::ZBookmarkProps(const QString &name, const QString &path, bool editMode)
    : ZPopup(nullptr, nullptr, true)
    , formContainer(new ZFormContainer(this, {}, 23))
    , zleName(new ZLineEdit(name, formContainer, "zleName", 39))
    , zlePath(new ZLineEdit(path, formContainer, "zlePath", 39))
{
    // The mode changes nothing but the title; whether the bookmark is added or replaced is up to
    // the caller.
    setTitle(editMode ? zUtils->msg(IDS_BOOKMARKS_EDIT_P) : zUtils->msg(IDS_BOOKMARKS_ADD_P));
    zleName->setTitle(zUtils->msg(IDS_BOOKMARKS_NAME));
    zleName->setTitlePosition(ZLineEdit::TitleTop);
    zleName->setAutoResize(true);
    zlePath->setTitle(zUtils->msg(IDS_BOOKMARKS_PATH));
    zlePath->setTitlePosition(ZLineEdit::TitleTop);
    formContainer->addChild(zleName);
    formContainer->addChild(zlePath);
    contentLayout()->setContentsMargins(4, 0, 2, 8);
    contentLayout()->addWidget(formContainer);
    getSoftKey()->setText(ZSoftKey::LEFT, zUtils->msg(IDS_OK));
    getSoftKey()->setText(ZSoftKey::RIGHT, zUtils->msg(IDS_CANCEL));
    getSoftKey()->setClickedSlot(ZSoftKey::LEFT, this, &ZBookmarkProps::accept);
    getSoftKey()->setClickedSlot(ZSoftKey::RIGHT, this, &ZBookmarkProps::reject);
    zleName->setFocus();
}

void ZBookmarkProps::accept()
{
    const QString newName = zleName->text().trimmed();
    const QString newPath = zlePath->text().trimmed();
    // Returning without ZPopup::accept keeps the popup open, here without a notice.
    if (newName.isEmpty() || newPath.isEmpty())
        return;
    // Each bookmark is one line of the list, split at its first "||".
    MessageId refused = IDS_COUNT;
    // IDS_COUNT stands for "nothing refused". The separator is looked for in the name alone,
    // because a later "||" stays part of the path when the line is split.
    if (!ZLineText::fitsOneLine(newName) || !ZLineText::fitsOneLine(newPath))
        refused = IDS_TEXT_CONTROL_CHARS;
    else if (newName.contains(QLatin1String("||")))
        refused = IDS_BOOKMARKS_NAME_SEPARATOR;
    if (refused != IDS_COUNT) {
        ZOperationDialogs::tell(this, zUtils->msg(IDS_ERROR), zUtils->msg(refused), "dlgw");
        return;
    }
    name = newName;
    path = newPath;
    ZPopup::accept();
}
