#pragma once

#include "ZMainWidget.h"

// The keypad-driven flavour of the main widget; on the desktop it is the same screen.
class ZKbMainWidget : public ZMainWidget
{
    Q_OBJECT
public:
    explicit ZKbMainWidget(int headerType = 0, QWidget *parent = nullptr, const char *name = nullptr,
                           Qt::WindowFlags flags = {});
};
