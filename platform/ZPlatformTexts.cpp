/*
 * Holds the built-in platform texts as one flat table and hands a finished list of texts out to
 * the four classes that use them. Both directions go by position alone: the entry at index i and
 * the text at index i of the list given to tell() belong together. The table's order, the order of
 * the loops in tell() and the numbering inside each of the four classes therefore have to change
 * together.
 */
#include "ZPlatformTexts.h"

#include <iterator>

namespace {
// Swapping two rows still compiles but shows each text in the other's place.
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
    {"IDS_SYS_ENOENT", "Нет такого файла или каталога", false},
    {"IDS_SYS_EACCES", "Отказано в доступе", false},
    {"IDS_SYS_ENOTDIR", "Это не каталог", false},
    {"IDS_SYS_ELOOP", "Слишком много уровней символьных ссылок", false},
    {"IDS_SYS_ENAMETOOLONG", "Слишком длинное имя файла", false},
    {"IDS_SYS_EMFILE", "Слишком много открытых файлов", false},
    {"IDS_SYS_ENOMEM", "Недостаточно памяти", false},
    {"IDS_SYS_ENOEXEC", "Это не программа", false},
    {"IDS_SYS_E2BIG", "Слишком длинный список аргументов", false},
    {"IDS_SYS_EAGAIN", "Ресурс временно недоступен", false},
    {"IDS_SYS_EIO", "Ошибка ввода-вывода", false},
    {"IDS_SYS_SIGKILL", "Принудительно завершён", false},
    {"IDS_SYS_SIGTERM", "Завершён по запросу", false},
    {"IDS_SYS_SIGSEGV", "Ошибка сегментирования", false},
    {"IDS_SYS_SIGABRT", "Аварийный останов", false},
    {"IDS_SYS_SIGINT", "Прерван", false},
    {"IDS_SYS_SIGHUP", "Обрыв линии", false},
    {"IDS_SYS_SIGPIPE", "Обрыв канала", false},
    {"IDS_SORT_NAME", "Имя, А–Я", false},
    {"IDS_SORT_NAME_DESC", "Имя, Я–А", false},
    {"IDS_SORT_EXT", "Расширение, А–Я", false},
    {"IDS_SORT_EXT_DESC", "Расширение, Я–А", false},
    {"IDS_SORT_SIZE", "Размер, от меньших", false},
    {"IDS_SORT_SIZE_DESC", "Размер, от больших", false},
    {"IDS_SORT_DATE", "Дата, от старых", false},
    {"IDS_SORT_DATE_DESC", "Дата, от новых", false},
};
// Catches a missing or surplus row, not a misplaced one.
static_assert(std::size(Entries) == ZPlatformTexts::Count, "one entry per platform text");
}

const ZMessageTable::Entry &ZPlatformTexts::entry(int i)
{
    // No range check: i must lie in 0 to Count - 1.
    return Entries[i];
}

void ZPlatformTexts::tell(const QStringList &texts)
{
    // value() yields an empty string past the end, so a short list blanks the remaining texts
    // instead of reading out of bounds.
    for (int k = 0; k < ZSoftKeyTexts::Count; ++k)
        ZSoftKeyTexts::setText(ZSoftKeyTexts::Text(k), texts.value(k));
    for (int k = 0; k < ZFindLine::Count; ++k)
        ZFindLine::setText(ZFindLine::Text(k), texts.value(ZSoftKeyTexts::Count + k));
    // Runs on through both loops below, so the system texts must be taken before the sort names.
    int next = ZSoftKeyTexts::Count + ZFindLine::Count;
    for (int k = 0; k < ZSystemTexts::Count; ++k)
        ZSystemTexts::setText(ZSystemTexts::Text(k), texts.value(next++));
    for (int k = 0; k < ZSortTexts::Count; ++k)
        ZSortTexts::setText(k, texts.value(next++));
}
