#include "ZHelpDialog.h"

#include "ZCommandTable.h"
#include "ZDetailItem.h"
#include "ZUtils.h"

ZHelpDialog::ZHelpDialog()
    : ZDetailDialog(zUtils->msg(IDS_HELP))
{
    addHeader(zUtils->msg(IDS_HELP_KEYS));
    addSeparator();
    bool first = true;
    for (const ZCommandTable::Row *row = ZCommandTable::begin(); row != ZCommandTable::end(); ++row) {
        if (row->helpText == ZCommandTable::NoText)
            continue;
        if (!first)
            addSeparator();
        first = false;
        addRow(ZDetailItem::Structured, ZCommandTable::helpLabel(*row), zUtils->msg(row->helpText));
    }
}
