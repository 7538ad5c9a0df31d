#pragma once

#include <QChar>
#include <QString>

// Texts shown on one line (list rows, the title bar): a line break in them, as
// a file name may hold, is drawn as a visible mark instead of starting a line.
class ZOneLine
{
public:
    static constexpr QChar LineBreakMark = QChar(0x21b5); // ↵

    static QString text(const QString &text);
};
