#pragma once

#include "ZDetailDialog.h"

// The program's picture, name and version, and where the project can be reached.
class ZAboutDialog : public ZDetailDialog
{
    Q_OBJECT
public:
    ZAboutDialog();
};
