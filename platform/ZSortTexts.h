#pragma once

#include "ZSortOrder.h"

#include <QStringList>

// The names a choice list gives the orders of ZSortOrder::choice, in English
// until a program with a language of its own tells them at start
// (ZPlatformTexts). What Unsorted means is each list's own (a panel's
// character codes, a folder's own order), so its name comes with the call.
class ZSortTexts
{
public:
    // The sorted orders: ZSortOrder::choice(1) on.
    static constexpr int Count = ZSortOrder::Choices - 1;

    // Every choice's name in choice order, unsorted first.
    static QStringList choiceNames(const QString &unsorted);
    // Names ZSortOrder::choice(sorted + 1); an empty text keeps the one set before.
    static void setText(int sorted, const QString &text);
};
