#include "ZAboutDialog.h"

#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZPicture.h"
#include "ZUtils.h"

#include <QPixmap>

namespace {
const QString name = QStringLiteral("Orvane");
const QString version = QStringLiteral("2.1");

const struct {
    const char *label;
    const char *text;
} contactRows[] = {
    {"Project:", "Orvane suite: a two-panel file manager for keypad handsets"},
    {"Built on:", "Qt 6 Widgets and the suite's own handset platform layer"},
    {"Contact:", "the issue tracker of the Orvane suite's repository"},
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
        addRow(ZDetailItem::Value, QString::fromLatin1(row.label), QString::fromUtf8(row.text));
    addSeparator();
}
