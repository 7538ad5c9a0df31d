#pragma once

#include "ZSortOrder.h"

#include <QStringView>

#include <string>
#include <vector>

// Sorts one group of entries (the folders, or the files, of a listing) in a
// ZSortOrder. Each entry's sort keys are made once, as it is added, so a
// comparison is a plain comparison of code units: sorting 100,000 names costs
// no collator per comparison.
//
// Names go in natural order: letters without regard to case or accents (ё
// with е, é with e), runs of digits by their value ("file 2" before
// "file 10", "007" as 7). Names equal so are told apart by their plain
// character codes, so the order is total and the same on every machine. The
// extension is the text after the last "." that is not the first character.
// By extension, size or date, entries equal in that key go by name; a
// descending order turns the key round, not that name order (by name it turns
// the whole order round).
class ZEntrySorter
{
public:
    explicit ZEntrySorter(ZSortOrder order);

    void reserve(size_t entries);
    // Entry number i is the i-th added; size and time count only for the
    // orders that need them.
    void add(QStringView name, qint64 size = 0, qint64 mtime = 0);
    // The entries' numbers in order.
    std::vector<quint32> sorted() const;

private:
    struct Item
    {
        quint32 key;   // offset of the name's natural key in m_text
        quint32 name;  // offset of the name itself in m_text
        quint32 ext;   // offset of the extension's natural key in m_text
        quint16 keyLength, nameLength, extLength;
        qint64 value;  // size or time
    };
    static void appendKey(QStringView text, std::u16string &out);
    std::u16string_view view(quint32 offset, quint16 length) const;
    int compare(const Item &a, const Item &b) const;

    ZSortOrder m_order;
    std::u16string m_text;
    std::vector<Item> m_items;
};
