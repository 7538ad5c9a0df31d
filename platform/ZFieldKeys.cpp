#include "ZFieldKeys.h"

#include <Qt>

std::optional<bool> ZFieldKeys::step(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return false;
    case Qt::Key_Down:
        return true;
    default:
        return std::nullopt;
    }
}
