#pragma once

#include "ZDetailDialog.h"

// The keypad help: what "+" (a long press) means, then one row per key
// command, on a desktop with the desktop keys that stand for the handset's.
class ZHelpDialog : public ZDetailDialog
{
    Q_OBJECT
public:
    ZHelpDialog();
};
