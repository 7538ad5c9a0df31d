/*
 * Builds the sort keys while entries are added and later sorts only the entries' numbers. add
 * writes an entry's name key, its plain name and, when ordering by extension, its extension key
 * into one shared text buffer. The items hold offsets into that buffer, not pointers, which its
 * growth would leave dangling. sorted compares these slices through compare and leaves the items
 * where they are.
 */
#include "ZEntrySorter.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr quint16 MaxLength = 0xffff;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A letter as its key compares it: case folded, accents dropped. Й keeps its
// breve, which makes it a letter of its own in Russian.
char16_t folded(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    QChar ch(c);
    if (ch.isSurrogate() || c == u'й' || c == u'Й')
        return char16_t(ch.toCaseFolded().unicode());
    // Only the first character of a decomposition is kept, so é gives e. A compatibility one
    // counts too: the ligature ﬁ gives f.
    if (ch.decompositionTag() != QChar::NoDecomposition) {
        const QString parts = ch.decomposition();
        if (!parts.isEmpty() && !parts.at(0).isMark())
            ch = parts.at(0);
    }
    return char16_t(ch.toCaseFolded().unicode());
}

int compareViews(std::u16string_view a, std::u16string_view b)
{
    return a.compare(b);
}
}

ZEntrySorter::ZEntrySorter(ZSortOrder order)
    : m_order(order)
{
}

void ZEntrySorter::reserve(size_t entries)
{
    m_items.reserve(entries);
    m_text.reserve(entries * 48);
}

// A digit run becomes "0", its count of digits without the leading zeros, and
// those digits: a shorter number is a smaller one, and numbers of one length
// compare digit by digit. Digits sort before letters, after blanks and most
// punctuation, as the digit "0" does.
void ZEntrySorter::appendKey(QStringView text, std::u16string &out)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text.at(i).unicode();
        if (!isDigit(c)) {
            // A separate combining mark adds nothing, so "e" followed by an accent gets the same
            // key as the single character é.
            if (!QChar(c).isMark())
                out.push_back(folded(c));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isDigit(text.at(end).unicode()))
            ++end;
        qsizetype first = i;
        while (first < end && text.at(first) == u'0')
            ++first;
        // "file 10" becomes "file 0", the count 2, then "10"; "file 2" has the count 1 and so
        // comes first. "000" gives the count 0 and no digits.
        out.push_back(u'0');
        out.push_back(char16_t(qMin<qsizetype>(end - first, MaxLength)));
        for (qsizetype d = first; d < end; ++d)
            out.push_back(text.at(d).unicode());
        i = end;
    }
}

void ZEntrySorter::add(QStringView name, qint64 size, qint64 mtime)
{
    // Lengths are stored in 16 bits. The key can still outgrow the cut name, as "7" becomes three
    // units, so its length is clamped again below.
    name = name.left(MaxLength);
    Item item;
    item.key = quint32(m_text.size());
    appendKey(name, m_text);
    item.keyLength = quint16(qMin<size_t>(m_text.size() - item.key, MaxLength));
    item.name = quint32(m_text.size());
    m_text.append(reinterpret_cast<const char16_t *>(name.utf16()), size_t(name.size()));
    item.nameLength = quint16(name.size());
    const qsizetype dot = name.lastIndexOf(u'.');
    item.ext = quint32(m_text.size());
    // Both no dot (-1) and a leading dot (0) leave the extension empty, as in ".profile".
    if (m_order.key() == ZSortOrder::Extension && dot > 0)
        appendKey(name.mid(dot + 1), m_text);
    item.extLength = quint16(qMin<size_t>(m_text.size() - item.ext, MaxLength));
    item.value = m_order.key() == ZSortOrder::Size ? size : m_order.key() == ZSortOrder::Date ? mtime : 0;
    m_items.push_back(item);
}

std::u16string_view ZEntrySorter::view(quint32 offset, quint16 length) const
{
    return std::u16string_view(m_text).substr(offset, length);
}

int ZEntrySorter::compare(const Item &a, const Item &b) const
{
    int byKey = 0;
    switch (m_order.key()) {
    case ZSortOrder::Extension:
        byKey = compareViews(view(a.ext, a.extLength), view(b.ext, b.extLength));
        break;
    case ZSortOrder::Size:
    case ZSortOrder::Date:
        // Compared, not subtracted: a difference of two 64-bit values could overflow.
        byKey = a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
        break;
    default:
        break;
    }
    if (byKey != 0)
        return m_order.descending() ? -byKey : byKey;
    int byName = compareViews(view(a.key, a.keyLength), view(b.key, b.keyLength));
    if (byName == 0)
        byName = compareViews(view(a.name, a.nameLength), view(b.name, b.nameLength));
    return m_order.key() == ZSortOrder::Name && m_order.descending() ? -byName : byName;
}

std::vector<quint32> ZEntrySorter::sorted() const
{
    std::vector<quint32> order(m_items.size());
    std::iota(order.begin(), order.end(), 0u);
    // Without a sort order the numbers stay in the order of adding.
    if (m_order.isSorted()) {
        std::sort(order.begin(), order.end(),
                  [this](quint32 a, quint32 b) { return compare(m_items[a], m_items[b]) < 0; });
    }
    return order;
}
