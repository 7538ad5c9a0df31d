/*
 * Turns a text into a form that can be drawn, and an edited form back into real characters.
 * withMarks() does the replacing for both text() and marked(), which differ only in whether line
 * breaks get a mark. shown() cuts first, so the marking pass runs over a short text. restored()
 * compares a text with its marked form position by position, which works only because marking
 * never changes the length.
 */
#include "ZOneLine.h"

#include <QStringList>

namespace {
bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
}

bool ZOneLine::isInvisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // Newline and carriage return are control characters too; leaving them out keeps them from
    // getting the wrong mark.
    return category == QChar::Other_Format || (category == QChar::Other_Control && c != u'\t' && !isLineBreak(c));
}

QString ZOneLine::cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // With limit 1024 and 5000 units, half is 511: units 0 to 510, the ellipsis and units 4489 to
    // 4999 remain, 1023 in all. A limit below 4 would leave no valid index for head - 1.
    const qsizetype half = limit / 2 - 1;
    qsizetype head = half;
    qsizetype tail = text.size() - half;
    // Never half of a surrogate pair.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + QChar(0x2026) + text.mid(tail);
}

QString ZOneLine::shown(const QString &text)
{
    return ZOneLine::text(cut(text));
}

QString ZOneLine::text(const QString &text)
{
    return withMarks(text, true);
}

QString ZOneLine::marked(const QString &text)
{
    return withMarks(text, false);
}

QString ZOneLine::withMarks(const QString &text, bool lineBreaks)
{
    QString line = text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (isLineBreak(c.unicode())) {
            if (lineBreaks)
                line[i] = LineBreakMark;
        } else if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            // A pair is judged as one character but marked in both units, which keeps later
            // positions in step.
            if (isInvisible(QChar::surrogateToUcs4(c, line.at(i + 1)))) {
                line[i] = InvisibleMark;
                line[i + 1] = InvisibleMark;
            }
            ++i;
        } else if (isInvisible(c.unicode())) {
            line[i] = InvisibleMark;
        }
    }
    return line;
}

QString ZOneLine::restored(const QString &edited, const QString &original)
{
    const QString shown = text(original);
    if (edited == shown)
        return original;
    // What each mark of original's shown form stood for, in order.
    QStringList breaks;
    QStringList invisible;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Equal units were not replaced, so there is nothing to put back for them.
        if (shown.at(i) == original.at(i))
            continue;
        if (shown.at(i) == LineBreakMark) {
            breaks << QString(original.at(i));
        } else {
            const bool pair = original.at(i).isHighSurrogate();
            // A pair becomes one entry of two units, matching the two marks it was shown as.
            invisible << original.mid(i, pair ? 2 : 1);
            i += pair ? 1 : 0;
        }
    }
    QString out;
    out.reserve(edited.size());
    qsizetype nextBreak = 0;
    qsizetype nextInvisible = 0;
    for (qsizetype i = 0; i < edited.size(); ++i) {
        const QChar c = edited.at(i);
        // Breaks are handed out in order: "a\nb\nc" is shown with two marks, and an edit that only
        // adds letters between them gets both newlines back.
        if (c == LineBreakMark && nextBreak < breaks.size()) {
            out += breaks.at(nextBreak++);
        } else if (c == InvisibleMark && nextInvisible < invisible.size()) {
            out += invisible.at(nextInvisible++);
            // A character outside the basic plane was shown as two marks.
            if (invisible.at(nextInvisible - 1).size() == 2 && i + 1 < edited.size() && edited.at(i + 1) == InvisibleMark)
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}
