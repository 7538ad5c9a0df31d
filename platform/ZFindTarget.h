#pragma once

#include <QString>

#include <vector>

class QKeyEvent;
class ZFindLine;

// A list that find by typing (ZListFind) narrows. Rows are counted as the list
// counts them with nothing left out, so a caller's row numbers, check marks and
// the entry under the cursor keep their meaning while the list is narrowed.
class ZFindTarget
{
public:
    virtual ~ZFindTarget() = default;

    virtual int findRowCount() const = 0;
    // The text a row is found by (its name).
    virtual QString findRowText(int row) const = 0;
    // Shows only rows (ascending), or every row again when rows is null.
    virtual void findShowRows(const std::vector<int> *rows) = 0;
    // The row under the cursor, -1 for none.
    virtual int findCurrentRow() const = 0;
    // Puts the cursor on row (a shown one) and tells it as a cursor move.
    virtual void findSetCurrentRow(int row) = 0;
    // Up, Down, the page keys, Home and End while the list is narrowed: true
    // when the list moved its cursor among the shown rows itself, false to let
    // the key go on as usual.
    virtual bool findMoveKey(QKeyEvent *event) = 0;
    // The find line opened or closed: the list makes room for it below its rows.
    virtual void findLineShown(ZFindLine *line, bool shown) = 0;
};
