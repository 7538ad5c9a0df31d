#pragma once

#include "ZSortOrder.h"

#include <QString>

// The front-end's own settings, in vantor.cfg in the user's configuration folder
// (~/.config/vantor/), edited by hand:
//   [General]
//   AutoAdvance = 1   the next file of the folder starts when one ends (0: off)
//   Resume = 1        a file left before its end starts there next time (0: off)
//   Lang = English.lng the language file in vantor's program folder (empty: Russian)
//   SortOrder = name  the picker's order (and the order 7 and 9 walk): name,
//                     extension, size or date, "-desc" for the other way; the
//                     picker's own key sets it
// A missing file or key keeps the default: on, Russian, the file system's order.
class PlayerSettings
{
public:
    bool autoAdvance = true;
    bool resume = true;
    QString lang;
    ZSortOrder sortOrder;

    static QString folder();
    static PlayerSettings load();
    // Writes the order to the settings file (made if need be), keeping the
    // rest of it; false when it could not be written.
    static bool saveSortOrder(ZSortOrder order);
};
