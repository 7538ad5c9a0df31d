#include "ZHelpDialog.h"

#include "ZDetailItem.h"
#include "ZUtils.h"

#include <iterator>

namespace {
// In this order: star before hash, C before CALL.
const struct {
    const char *label;
    MessageId text;
} keyRows[] = {
    {"Key 1:", IDS_HELP_KEY_01},
    {"Key 1+:", IDS_HELP_KEY_01_H},
    {"Key 2:", IDS_HELP_KEY_02},
    {"Key 2+:", IDS_HELP_KEY_02_H},
    {"Key 3:", IDS_HELP_KEY_03},
    {"Key 5:", IDS_HELP_KEY_05},
    {"Key 5+:", IDS_HELP_KEY_05_H},
    {"Key 6:", IDS_HELP_KEY_06},
    {"Key 6+:", IDS_HELP_KEY_06_H},
    {"Key 7:", IDS_HELP_KEY_07},
    {"Key 7+:", IDS_HELP_KEY_07_H},
    {"Key 8:", IDS_HELP_KEY_08},
    {"Key 9:", IDS_HELP_KEY_09},
    {"Key 9+:", IDS_HELP_KEY_09_H},
    {"Key 0:", IDS_HELP_KEY_00},
    {"Key *:", IDS_HELP_KEY_ASTERISK},
    {"Key *+:", IDS_HELP_KEY_ASTERISK_H},
    {"Key #:", IDS_HELP_KEY_POUND},
    {"Key C:", IDS_HELP_KEY_CLEAR},
    {"Key C+:", IDS_HELP_KEY_CLEAR_H},
    {"Key CALL:", IDS_HELP_KEY_GREEN},
    {"Key CALL+:", IDS_HELP_KEY_GREEN_H},
    {"Key Up+:", IDS_HELP_KEY_UP_H},
    {"Key Down+:", IDS_HELP_KEY_DOWN_H},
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
        addRow(ZDetailItem::Structured, QString::fromLatin1(row->label), zUtils->msg(row->text));
    }
}
