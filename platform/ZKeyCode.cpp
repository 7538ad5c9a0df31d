/*
 * Maps key codes by a fixed offset or a small lookup table; other keys come back unchanged.
 */
#include "ZKeyCode.h"

#include <Qt>

namespace {
constexpr int qt6SpecialBase = 0x01000000;
constexpr int handsetSpecialBase = 0x1000;

struct StandIn
{
    int desktopKey;
    int handsetKey;
};

const StandIn standIns[] = {
    {Qt::Key_VolumeMute, Qt::Key_F25},
    {Qt::Key_M, Qt::Key_F25},
};
}

int ezxKeyCode(int qtKey)
{
    // Qt::Key_Up, 0x01000013, becomes 0x1013. Codes from 0x01001000 up are left alone.
    if (qtKey >= qt6SpecialBase && qtKey < qt6SpecialBase + 0x1000)
        return handsetSpecialBase + (qtKey - qt6SpecialBase);
    return qtKey;
}

int handsetKey(int desktopKey)
{
    for (const StandIn &s : standIns) {
        if (s.desktopKey == desktopKey)
            return s.handsetKey;
    }
    return desktopKey;
}
