#include "ZOneLine.h"

QString ZOneLine::text(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = LineBreakMark;
    }
    return line;
}
