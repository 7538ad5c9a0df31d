/*
 * Builds a full-screen frame of a detail view inside a form container with an OK key, then lets
 * the caller fill it row by row. Rows appear in the order in which they are added. Each adding
 * method gives its item the text before handing it to the view, and returns the item so that the
 * caller can still adjust it.
 */
#include "ZDetailDialog.h"

#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZFormContainer.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>

ZDetailDialog::ZDetailDialog(const QString &title, bool largeFont)
{
    setMainWidgetTitle(title);
    detailView = new ZDetailView(this, {}, 72);
    detailView->setGeometry(0, 0, 240, 225);
    formContainer = new ZFormContainer(this, {}, 23);
    formContainer->addChild(detailView, false);
    if (largeFont) {
        // A copy of the application's font, so only this view gets the larger size.
        QFont font = QApplication::font();
        font.setPointSize(14);
        detailView->setFont(font, ZDetailView::TextFont);
        detailView->setFont(font, ZDetailView::TitleFont);
    }
    setContentWidget(formContainer);
    softKey = getSoftKey(true);
    softKey->setText(ZSoftKey::LEFT, zUtils->msg(IDS_OK));
    softKey->setClickedSlot(ZSoftKey::LEFT, this, &ZDetailDialog::accept);
    softKey->setText(ZSoftKey::RIGHT, QString());
    formContainer->setFocus();
}

ZDetailItem *ZDetailDialog::addHeader(const QString &text)
{
    auto *item = new ZDetailItem(ZDetailItem::Header, QString(), QChar());
    item->appendTextIconRow(text);
    detailView->addItem(item);
    return item;
}

ZDetailItem *ZDetailDialog::addSeparator()
{
    auto *item = new ZDetailItem(ZDetailItem::Separator, QString(), QChar());
    item->appendTextIconRow(QStringLiteral("ItemTypeSeparator"));
    detailView->addItem(item);
    return item;
}

ZDetailItem *ZDetailDialog::addRow(int type, const QString &label, const QString &text)
{
    auto *item = new ZDetailItem(type, label, QChar());
    item->appendTextIconRow(text);
    // Without this, the text of such a row, a mount path for instance, would be parsed as
    // structure data.
    if (type == ZDetailItem::Structured)
        item->enableStructureDataParse(false);
    detailView->addItem(item);
    return item;
}
