#pragma once

#include <QString>

// Rules for typed or pasted text that ends up as one line of a line-based file
// (the bookmark list, the settings file).
class ZLineText
{
public:
    // The text holds a line break of any kind (LF, CR, the Unicode line and
    // paragraph separators, NEL).
    static bool hasLineBreak(const QString &text);
    // The text can be one line: no line break and no other control character
    // (the tab excepted, which a line holds as it is).
    static bool fitsOneLine(const QString &text);
};
