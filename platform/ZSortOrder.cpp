/*
 * Turns a sort order into its settings text and back, and into its place in a choice list and
 * back.
 */
#include "ZSortOrder.h"

namespace {
// Indexed by Key, so the names must stand in the enum's order.
const char *const keyNames[] = {"", "name", "extension", "size", "date"};
const QLatin1String descSuffix("-desc");
}

QString ZSortOrder::setting() const
{
    const QString name = QLatin1String(keyNames[m_key]);
    return m_descending ? name + descSuffix : name;
}

ZSortOrder ZSortOrder::fromSetting(const QString &text)
{
    const QString value = text.trimmed();
    const bool descending = value.endsWith(descSuffix);
    const QString name = descending ? value.chopped(descSuffix.size()) : value;
    for (int key = Name; key <= Date; ++key) {
        if (name == QLatin1String(keyNames[key]))
            return ZSortOrder(Key(key), descending);
    }
    return {};
}

ZSortOrder ZSortOrder::choice(int index)
{
    if (index <= 0 || index >= Choices)
        return {};
    // Odd places ascend, even ones descend: 4 gives (4 - 1) / 2 = 1, Extension, and 3 % 2 == 1,
    // descending. choiceIndex() leads back: 1 + 2 * 1 + 1 = 4.
    return ZSortOrder(Key(Name + (index - 1) / 2), (index - 1) % 2 == 1);
}

int ZSortOrder::choiceIndex() const
{
    return m_key == Unsorted ? 0 : 1 + 2 * (m_key - Name) + (m_descending ? 1 : 0);
}
