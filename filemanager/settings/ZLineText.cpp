/*
 * Classifies text character by character: both tests share one list of line breaks, and the
 * one-line test also rejects control characters other than the tab.
 */
#include "ZLineText.h"

#include <algorithm>

namespace {
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}
}

bool ZLineText::hasLineBreak(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isLineBreak);
}

// Empty text passes.
bool ZLineText::fitsOneLine(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return isLineBreak(c) || (c.category() == QChar::Other_Control && c != u'\t');
    });
}
