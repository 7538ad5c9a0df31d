/*
 * Keeps the soft keys' texts in one table indexed by the enum and built on first use, so a text
 * set early replaces the English one for later reads.
 */
#include "ZSoftKeyTexts.h"

#include <array>

namespace {
std::array<QString, ZSoftKeyTexts::Count> &texts()
{
    static std::array<QString, ZSoftKeyTexts::Count> all = {
        QStringLiteral("Yes"),    QStringLiteral("No"),   QStringLiteral("OK"),   QStringLiteral("Cancel"),
        QStringLiteral("Select"), QStringLiteral("Hide"), QStringLiteral("Stop"),
    };
    return all;
}
}

QString ZSoftKeyTexts::text(Text which)
{
    return which >= 0 && which < Count ? texts()[which] : QString();
}

void ZSoftKeyTexts::setText(Text which, const QString &text)
{
    if (which >= 0 && which < Count && !text.isEmpty())
        texts()[which] = text;
}
