#pragma once

#include <QString>

// How a list of folder entries is ordered. Unsorted keeps the order the list
// comes in (a file panel's plain character codes, the media picker's file
// system order); every other order puts folders first and sorts folders and
// files apart by its key, either way (ZEntrySorter does the sorting).
class ZSortOrder
{
public:
    enum Key : quint8 { Unsorted, Name, Extension, Size, Date };

    ZSortOrder() = default;
    ZSortOrder(Key key, bool descending)
        : m_key(key)
        , m_descending(key != Unsorted && descending)
    {
    }

    Key key() const { return m_key; }
    bool descending() const { return m_descending; }
    bool isSorted() const { return m_key != Unsorted; }
    // Size and date come from each entry's status, which a listing by name
    // need not read.
    bool needsStatus() const { return m_key == Size || m_key == Date; }

    // The text a settings file holds: "name", "extension", "size" or "date",
    // with "-desc" for the other way; Unsorted is the empty text. Any other text
    // reads as Unsorted.
    QString setting() const;
    static ZSortOrder fromSetting(const QString &text);

    // The orders a choice list offers, in its order: Unsorted, then each key
    // ascending and descending.
    static constexpr int Choices = 9;
    static ZSortOrder choice(int index);
    int choiceIndex() const;

    bool operator==(const ZSortOrder &other) const
    {
        return m_key == other.m_key && m_descending == other.m_descending;
    }
    bool operator!=(const ZSortOrder &other) const { return !(*this == other); }

private:
    Key m_key = Unsorted;
    bool m_descending = false;
};
