#include "ZHelpDialog.h"

#include "ZDetailItem.h"
#include "ZUtils.h"

#include <iterator>

namespace {
// In this order: star before hash, C before CALL.
const struct {
    const char *key; // as the keypad names it
    MessageId text;
} keyRows[] = {
    {"1", IDS_HELP_KEY_01},
    {"1+", IDS_HELP_KEY_01_H},
    {"2", IDS_HELP_KEY_02},
    {"2+", IDS_HELP_KEY_02_H},
    {"3", IDS_HELP_KEY_03},
    {"5", IDS_HELP_KEY_05},
    {"5+", IDS_HELP_KEY_05_H},
    {"6", IDS_HELP_KEY_06},
    {"6+", IDS_HELP_KEY_06_H},
    {"7", IDS_HELP_KEY_07},
    {"7+", IDS_HELP_KEY_07_H},
    {"8", IDS_HELP_KEY_08},
    {"9", IDS_HELP_KEY_09},
    {"9+", IDS_HELP_KEY_09_H},
    {"0", IDS_HELP_KEY_00},
    {"*", IDS_HELP_KEY_ASTERISK},
    {"*+", IDS_HELP_KEY_ASTERISK_H},
    {"#", IDS_HELP_KEY_POUND},
    {"C", IDS_HELP_KEY_CLEAR},
    {"C+", IDS_HELP_KEY_CLEAR_H},
    {"CALL", IDS_HELP_KEY_GREEN},
    {"CALL+", IDS_HELP_KEY_GREEN_H},
    {"Up+", IDS_HELP_KEY_UP_H},
    {"Down+", IDS_HELP_KEY_DOWN_H},
};
}

ZHelpDialog::ZHelpDialog()
    : ZDetailDialog(zUtils->msg(IDS_HELP))
{
    addHeader(zUtils->msg(IDS_HELP_KEYS));
    addSeparator();
    for (auto row = std::begin(keyRows); row != std::end(keyRows); ++row) {
        if (row != std::begin(keyRows))
            addSeparator();
        addRow(ZDetailItem::Structured, zUtils->msg(IDS_HELP_KEY_LABEL).arg(QLatin1String(row->key)),
               zUtils->msg(row->text));
    }
}
