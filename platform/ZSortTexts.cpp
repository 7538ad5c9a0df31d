/*
 * Names the sorted orders from one table and puts the caller's name for the unsorted one in front.
 */
#include "ZSortTexts.h"

#include <array>

namespace {
std::array<QString, ZSortTexts::Count> &texts()
{
    // Entry i names ZSortOrder::choice(i + 1), so the order here must follow it: entry 3 is
    // choice(4), Extension descending.
    static std::array<QString, ZSortTexts::Count> all = {
        QStringLiteral("Name, A–Z"),           QStringLiteral("Name, Z–A"),
        QStringLiteral("Extension, A–Z"),      QStringLiteral("Extension, Z–A"),
        QStringLiteral("Size, smallest first"), QStringLiteral("Size, largest first"),
        QStringLiteral("Date, oldest first"),  QStringLiteral("Date, newest first"),
    };
    return all;
}
}

QStringList ZSortTexts::choiceNames(const QString &unsorted)
{
    QStringList names{unsorted};
    for (const QString &name : texts())
        names << name;
    return names;
}

void ZSortTexts::setText(int sorted, const QString &text)
{
    if (sorted >= 0 && sorted < Count && !text.isEmpty())
        texts()[sorted] = text;
}
