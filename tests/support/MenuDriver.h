#pragma once

class QWidget;
class ZOptionsMenu;

// Chooses from a window's options menu the way a user does: the left soft key
// opens it, the joystick walks to the item and the select key takes it.
class MenuDriver
{
public:
    // The item at position pos of menu, which window opens; with subPos, the item
    // at pos opens a submenu and the one at subPos there is chosen.
    static void choose(QWidget *window, ZOptionsMenu *menu, int pos, int subPos = -1);
};
