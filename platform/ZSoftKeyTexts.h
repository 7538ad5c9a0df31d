#pragma once

#include <QString>

// The texts of the soft keys that the platform's own boxes show (questions,
// notices, entry boxes, choice lists, the progress box). They start in English;
// a program with an interface language of its own tells its texts once at start,
// before it shows any box.
class ZSoftKeyTexts
{
public:
    enum Text { Yes, No, Ok, Cancel, Select, Hide, Stop, Count };

    static QString text(Text which);
    // An empty text keeps the one set before.
    static void setText(Text which, const QString &text);
};
