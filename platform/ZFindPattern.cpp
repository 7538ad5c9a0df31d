/*
 * Turns typed text into one part per character and looks for these parts at consecutive places in
 * a name. The constructor prepares the parts once; foundIn tries one start after another and
 * leaves each pair of characters to matches.
 */
#include "ZFindPattern.h"

namespace {
// The key of each small letter, in alphabet order.
constexpr char LatinKeys[] = "22233344455566677778889999";
constexpr char CyrillicKeys[] = "22223333444455556666777788889999"; // а to я

QChar folded(QChar c)
{
    return c.toCaseFolded();
}

// The letter an accented one is made from (é: e, ё: е, й: и), else the letter.
QChar plain(QChar c)
{
    if (c.decompositionTag() != QChar::Canonical)
        return c;
    const QString parts = c.decomposition();
    return parts.isEmpty() ? c : parts.front();
}
}

ZFindPattern::ZFindPattern(const QString &typed)
{
    m_parts.reserve(size_t(typed.size()));
    for (const QChar c : typed) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        m_parts.push_back({digit ? c.unicode() - '0' : -1, folded(c)});
    }
}

int ZFindPattern::keyOf(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c.isSpace())
        return 0;
    if (c.isPunct() || c.isSymbol())
        return 1;
    // ё lies outside the range а to я, so plain comes first: it gives е, the sixth letter, on key
    // 3.
    const char16_t small = plain(c).toLower().unicode();
    if (small >= u'a' && small <= u'z')
        return LatinKeys[small - u'a'] - '0';
    if (small >= u'\u0430' && small <= u'\u044f')
        return CyrillicKeys[small - u'\u0430'] - '0';
    return -1;
}

bool ZFindPattern::matches(const Part &part, QChar c)
{
    if (part.key >= 0)
        return keyOf(c) == part.key;
    // A typed "e" also finds "é", but a typed "é" does not find "e", as only the name's character
    // loses its accent.
    return folded(c) == part.folded || folded(plain(c)) == part.folded;
}

bool ZFindPattern::foundIn(const QString &name) const
{
    const qsizetype length = qsizetype(m_parts.size());
    // A pattern longer than the name never enters the loop.
    for (qsizetype start = 0; start + length <= name.size(); ++start) {
        qsizetype i = 0;
        while (i < length && matches(m_parts[size_t(i)], name.at(start + i)))
            ++i;
        if (i == length)
            return true;
    }
    return false;
}
