/*
 * Builds the key help from the command table that also supplies the window's keys and menus, so a
 * new row appears here unless its help text is NoText.
 */
#include "ZHelpDialog.h"

#include "ZCommandTable.h"
#include "ZDesktopKeys.h"
#include "ZDetailItem.h"
#include "ZUtils.h"

ZHelpDialog::ZHelpDialog()
    : ZDetailDialog(zUtils->msg(IDS_HELP))
{
    addHeader(zUtils->msg(IDS_HELP_KEYS));
    addHeader(zUtils->msg(IDS_HELP_HOLD).arg(zUtils->HoldTime));
    addSeparator();
    const bool desktop = ZDesktopKeys::onDesktop();
    bool first = true;
    for (const ZCommandTable::Row *row = ZCommandTable::begin(); row != ZCommandTable::end(); ++row) {
        if (row->helpText == ZCommandTable::NoText)
            continue;
        // The separator goes before each shown row but the first, so skipped rows leave no doubled
        // lines.
        if (!first)
            addSeparator();
        first = false;
        addRow(ZDetailItem::Structured, ZCommandTable::helpLabel(*row, desktop), zUtils->msg(row->helpText));
    }
}
