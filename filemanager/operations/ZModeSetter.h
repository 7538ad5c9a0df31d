#pragma once

#include <QString>

#include <functional>

// Sets permission bits given as the handset's number picker shows them: the
// decimal digits of the value are the octal digits of the mode (755 is
// rwxr-xr-x). A folder gets the mode together with everything below it;
// links inside the tree are left alone, so nothing outside it changes, and the
// tree is walked relative to the descriptors of its folders (a fixed number
// held open at any depth), so a folder swapped for a link meanwhile is not
// followed either. Folders keep their
// set-group-ID and sticky bits, as chmod does for a three-digit mode.
class ZModeSetter
{
public:
    // The mode the picker shows for path (644 for rw-r--r--); -1 when nothing is there.
    static int pickerValue(const QString &path);

    // Asked before each entry; false ends the walk there, the rest unchanged.
    using GoOn = std::function<bool()>;

    // False, with nothing changed, for a value with a digit 8 or 9 or out of
    // range; otherwise true when every entry got the mode.
    static bool apply(const QString &path, int pickerValue, const GoOn &goOn = {});

private:
    static bool applyToTree(const QByteArray &top, mode_t mode, const GoOn &goOn);
};
