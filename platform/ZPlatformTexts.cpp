#include "ZPlatformTexts.h"

#include <iterator>

namespace {
constexpr ZMessageTable::Entry Entries[] = {
    {"IDS_SOFTKEY_YES", "Да", false},
    {"IDS_SOFTKEY_NO", "Нет", false},
    {"IDS_SOFTKEY_OK", "Ок", false},
    {"IDS_SOFTKEY_CANCEL", "Отмена", false},
    {"IDS_SOFTKEY_SELECT", "Выбрать", false},
    {"IDS_SOFTKEY_HIDE", "Скрыть", false},
    {"IDS_SOFTKEY_STOP", "Стоп", false},
    {"IDS_FIND_PROMPT", "Найти:", false},
    {"IDS_FIND_NONE", "Ничего не найдено", false},
};
static_assert(std::size(Entries) == ZPlatformTexts::Count, "one entry per platform text");
}

const ZMessageTable::Entry &ZPlatformTexts::entry(int i)
{
    return Entries[i];
}

void ZPlatformTexts::tell(const QStringList &texts)
{
    for (int k = 0; k < ZSoftKeyTexts::Count; ++k)
        ZSoftKeyTexts::setText(ZSoftKeyTexts::Text(k), texts.value(k));
    for (int k = 0; k < ZFindLine::Count; ++k)
        ZFindLine::setText(ZFindLine::Text(k), texts.value(ZSoftKeyTexts::Count + k));
}
