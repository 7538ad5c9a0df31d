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

    // Whether that step would take the focus out of the form: past its last
    // field (or before its first) the next widget that takes the focus is the
    // form or the window itself, from where no key comes back to a field. The
    // focus then stays where it is.
    static bool leavesForm(bool next);
};
