#pragma once

#include "ZFindLine.h"
#include "ZMessageTable.h"
#include "ZSoftKeyTexts.h"
#include "ZSortTexts.h"
#include "ZSystemTexts.h"

#include <QStringList>

// The texts the platform's own widgets show: the soft keys of its boxes
// (ZSoftKeyTexts), the find line's (ZFindLine), what the system's error
// numbers and signals are (ZSystemTexts) and the names of the sort orders
// (ZSortTexts). Every program's message
// table carries them after its own entries, under these keys and with these
// built-in Russian texts, so each program's language file translates them as
// it translates the rest.
class ZPlatformTexts
{
public:
    // ZSoftKeyTexts' texts in their order, then ZFindLine's, ZSystemTexts' and ZSortTexts'.
    static constexpr int Count = ZSoftKeyTexts::Count + ZFindLine::Count + ZSystemTexts::Count + ZSortTexts::Count;

    static const ZMessageTable::Entry &entry(int i);
    // Gives the platform texts, one for each entry in entry order.
    static void tell(const QStringList &texts);
};
