#pragma once

#include <QString>

// The front-end's own settings, in vantor.cfg in the user's configuration folder
// (~/.config/vantor/), edited by hand:
//   [General]
//   AutoAdvance = 1   the next file of the folder starts when one ends (0: off)
//   Resume = 1        a file left before its end starts there next time (0: off)
//   Lang = English.lng the language file in vantor's program folder (empty: Russian)
// A missing file or key keeps the default, on.
class PlayerSettings
{
public:
    bool autoAdvance = true;
    bool resume = true;
    QString lang;

    static QString folder();
    static PlayerSettings load();
};
