#include "ZKeyCode.h"

namespace {
constexpr int qt6SpecialBase = 0x01000000;
constexpr int handsetSpecialBase = 0x1000;
}

int ezxKeyCode(int qtKey)
{
    if (qtKey >= qt6SpecialBase && qtKey < qt6SpecialBase + 0x1000)
        return handsetSpecialBase + (qtKey - qt6SpecialBase);
    return qtKey;
}
