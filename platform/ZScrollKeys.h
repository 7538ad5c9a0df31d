#pragma once

class QAbstractSlider;

// A text or form taller than its box scrolls with the joystick (a line) and the
// side keys (a page).
class ZScrollKeys
{
public:
    // Moves bar for key and says so; false, and no move, for any other key.
    static bool scroll(QAbstractSlider *bar, int key);
};
