#pragma once

#include <optional>

// The handset moves between the fields of a form with the joystick: Up to the
// previous field, Down to the next, whichever kind of field has the focus.
class ZFieldKeys
{
public:
    // Whether key steps to the next field (true) or the previous one (false);
    // nothing for a key that does not step.
    static std::optional<bool> step(int key);

    // Moves the focus to the next field (or the previous one) of the form the
    // focus is in, through its window's focus chain, or through its dialog's
    // part of the chain when the dialog is drawn inside the main window
    // (ZInWindowDialogs). Past its last field (or before its first) the next
    // widget that takes the focus is the form or the window itself, from where
    // no key comes back to a field: the focus then stays where it is.
    static void moveFocus(bool next);
};
