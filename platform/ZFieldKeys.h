#pragma once

#include <optional>

// The handset moves between the fields of a form with the joystick: Up to the
// previous field, Down to the next, whichever kind of field has the focus.
class ZFieldKeys
{
public:
    // Whether key steps to the next field (true) or the previous one (false), in
    // the form focusNextPrevChild takes; nothing for a key that does not step.
    static std::optional<bool> step(int key);
};
