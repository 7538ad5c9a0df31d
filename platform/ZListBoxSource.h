#pragma once

#include <QString>

#include <optional>

class ZListBoxItem;

// Rows that a ZListBox asks for one at a time, when a row is first needed
// (drawn, or asked for through item()): a list of a million rows keeps no
// object per row until then. The list box owns the source and the items it
// makes.
class ZListBoxSource
{
public:
    virtual ~ZListBoxSource() = default;
    virtual int count() const = 0;
    // The item of row, made now; its text lines are at most lineCount().
    virtual ZListBoxItem *makeItem(int row) = 0;
    // The most text lines a row of this source has: the list's row height.
    virtual int lineCount() const = 0;
    // Whether row has a check box, known without making its item.
    virtual bool hasCheckBox(int row) const = 0;
    // The first text line of row (what find by typing reads), when known
    // without making its item; nothing lets the list make the item.
    virtual std::optional<QString> firstLine(int row) const
    {
        Q_UNUSED(row);
        return std::nullopt;
    }
};
