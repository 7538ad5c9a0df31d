#pragma once

#include "ZDetailDialog.h"

// The keypad help: one row per key command, a long press marked by "+".
class ZHelpDialog : public ZDetailDialog
{
    Q_OBJECT
public:
    ZHelpDialog();
};
