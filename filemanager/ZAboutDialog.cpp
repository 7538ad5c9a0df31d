/*
 * Fills the detail view from top to bottom while the dialog is being constructed: a picture row
 * with name and version, then the contact rows between two separators.
 */
#include "ZAboutDialog.h"

#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZPicture.h"
#include "ZUtils.h"

#include <QPixmap>

namespace {
const QString name = QStringLiteral("Orvane");
const QString version = QStringLiteral("2.1");

// Holds message ids, not texts: the table is set up statically, while msg() needs zUtils, so the
// constructor looks the texts up.
const struct {
    MessageId label;
    MessageId text;
} contactRows[] = {
    {IDS_ABOUT_PROJECT_LABEL, IDS_ABOUT_PROJECT},
    {IDS_ABOUT_BASE_LABEL, IDS_ABOUT_BASE},
    {IDS_ABOUT_CONTACT_LABEL, IDS_ABOUT_CONTACT},
};
}

ZAboutDialog::ZAboutDialog()
    : ZDetailDialog(name, false)
{
    auto *title = new ZDetailItem(ZDetailItem::Icon, QString(), QChar());
    title->appendTextIconRow(QStringLiteral("      %1 %2").arg(name, version),
                             ZPicture::load(zUtils->programDir + QStringLiteral("Orvane.png")), true);
    detailView->addItem(title);
    addSeparator();
    for (const auto &row : contactRows)
        addRow(ZDetailItem::Value, zUtils->msg(row.label), zUtils->msg(row.text));
    addSeparator();
}
