/*
 * Turns a message id into the text to show, from a built-in table that a language file can
 * overlay. A row's position in the table is its id, so filling, loading and looking up all index
 * by the same number. The constructor fills m_utf8 from the table, load overwrites it, and text
 * decodes one entry per call. tellPlatform pushes some of those texts out to the platform, so it
 * has to run after load. The lookups of a key and of its line-break flag read the constant table
 * and do not depend on what was loaded.
 */
#include "ZMessages.h"

#include "ZConfig.h"
#include "ZFindLine.h"
#include "ZSoftKeyTexts.h"
#include "ZUtils.h"

namespace {

// A row has no id of its own: its place in the table ties the name in the language file to the
// fallback text.
struct Message
{
    // Looked up as Latin-1, so it has to stay plain ASCII. Renaming a key makes existing language
    // files lose that entry and fall back to the built-in text.
    const char *key;
    const char *builtIn; // UTF-8
    // Set where load turns "/n" into a line break. It is off elsewhere because the two characters
    // can be ordinary text: "on/next" would become "on" and "ext" on two lines.
    bool lineBreaks;
};

// In the order of MessageId.
constexpr Message Messages[] = {
    {"IDS_CONTROL", "Управление", false},
    {"IDS_VIEW", "Просмотр", false},
    {"IDS_ABOUT", "О виджете", false},
    {"IDS_EXIT", "Выход", false},
    {"IDS_GOBACK", "Назад", false},
    {"IDS_FULLSCREEN", "Полный экран", false},
    {"IDS_HELP", "Помощь", false},
    {"IDS_HIDEAPP", "Свернуть в фон", false},
    {"IDS_HIDEAPP_Q", "Свернуть в фон?", false},
    {"IDS_HELP_KEYS", "Клавиши управление", false},
    {"IDS_CANCEL", "Отмена", false},
    {"IDS_OK", "Ок", false},
    {"IDS_FUNCTIONS", "Функции", false},
    {"IDS_CHOISE", "Выбор", false},
    {"IDS_ERROR", "Ошибка", false},
    {"IDS_WARNING", "Предупреждение", false},
    {"IDS_CLOSE_APP", "Закрыть приложение?", false},
    {"IDS_FILESYSTEMS", "Файловые системы:", false},
    {"IDS_COPY", "Копировать", false},
    {"IDS_DELETE", "Удалить", false},
    {"IDS_MOVE", "Переместить", false},
    {"IDS_PASTE", "Вставить", false},
    {"IDS_RENAME", "Переименовать", false},
    {"IDS_PROPERTIES", "Свойства", false},
    {"IDS_ATTRS", "Атрибуты", false},
    {"IDS_MKDIR", "Создать каталог", false},
    {"IDS_FS", "Файл-ые системы", false},
    {"IDS_BOOKMARKS", "Закладки", false},
    {"IDS_COPYING", "Копирование...", false},
    {"IDS_RENAMING", "Переименование...", false},
    {"IDS_MOVEING", "Перемещение...", false},
    {"IDS_MAKING", "Создание...", false},
    {"IDS_MOVE_Q", "Переместить файлы?", false},
    {"IDS_COPY_Q", "Копировать файлы?", false},
    {"IDS_COPY_TO", "из: %1\nв: %2", true},
    {"IDS_ENTER_FILENAME", "Введите имя файла:", false},
    {"IDS_ENTER_DIRNAME", "Введите имя каталога:", false},
    {"IDS_MKDIR_ERROR", "Невозможно создать каталог", false},
    {"IDS_RENAME_ERROR", "Невозможно переименовать", false},
    {"IDS_RENAME_FILEEXISTS", "В текущей директории уже есть такой файл.", false},
    {"IDS_FOLDER", "Папка", false},
    {"IDS_FILE", "Файл", false},
    {"IDS_PROPERTIES_CONTENT", "%4: %1\nРазмер: %2\nДата: %3\nВладелец: %5\nГруппа: %6", true},
    {"IDS_RIGHTS", "\nПрава: ", true},
    {"IDS_DELETE_DIR", "Удалить каталог?", false},
    {"IDS_DELETE_FILE", "Удалить файл?", false},
    {"IDS_DELETE_SELECTED", "Удалить выбранное?", false},
    {"IDS_UNABLE_DELETE", "Невозможно удалить", false},
    {"IDS_ERROR_GET_FREE_SPACE", "Ошибка определения свободного пространства", false},
    {"IDS_ERROR_NON_FREE_SPACE", "Недостаточно свободного места", false},
    {"IDS_FileSystem", "Файловая система: ", false},
    {"IDS_FileSystemMount", "Смонтировано на: ", false},
    {"IDS_FileSystemType", "Тип: ", false},
    {"IDS_FileSystemSize", "Размер: ", false},
    {"IDS_FileSystemFree", "Свободно: ", false},
    {"IDS_PROGRESS_PERCENT", "Завершено: %1%", false},
    {"IDS_BOOKMARKS_NAME", "Название:", false},
    {"IDS_BOOKMARKS_PATH", "Путь:", false},
    {"IDS_BOOKMARKS_ADD_Q", "Добавить текущую папку?", false},
    {"IDS_BOOKMARKS_OPEN", "Открыть", false},
    {"IDS_BOOKMARKS_ADD", "Добавить", false},
    {"IDS_BOOKMARKS_EDIT", "Изменить", false},
    {"IDS_BOOKMARKS_DELETE", "Удалить", false},
    {"IDS_BOOKMARKS_OPEN_Q", "Открыть закладку?", false},
    {"IDS_BOOKMARKS_ADD_P", "Новая закладка", false},
    {"IDS_BOOKMARKS_EDIT_P", "ПрименитьРедактирование", false},
    {"IDS_BOOKMARKS_EXISTS", "Закладка с указанным именем уже существует.\nИзменить имя?", true},
    {"IDS_HISTORY", "Последние каталоги", false},
    {"IDS_HISTORY_SELECT", "Выберите каталог:", false},
    {"IDS_OPT_CustomIcons", "Иконки типов файлов", false},
    {"IDS_OPT_CustomFolder", "Иконки папок", false},
    {"IDS_OPT_UseLastPath", "Запоминать пути при выходе", false},
    {"IDS_OPT_TwoPanels", "Отображать 2 панели", false},
    {"IDS_OPT_ScrollBar", "Отображать полосы прокрутки", false},
    {"IDS_OPT_ProgressBar", "Отображать полосу прогресса при копировании", false},
    {"IDS_OPT_DefaultPath1", "Путь левой панели по умолчанию", false},
    {"IDS_OPT_DefaultPath2", "Путь правой панели по умолчанию", false},
    {"IDS_OPT_FontSize", "Размер шрифта в списках", false},
    {"IDS_OPT_ActivePanelW", "Ширина активной панели", false},
    {"IDS_OPT_AutoUpdate", "Автоматическое обновление панелей", false},
    {"IDS_OPT_SecondLine", "Вторая строка в списках (размер)", false},
    {"IDS_OPT_ShowDate", "Отображать дату во второй строке", false},
    {"IDS_OPT_APPLY", "Применить", false},
    {"IDS_OPT_CANCEL", "Отмена", false},
    {"IDS_OPTIONS_TITLE", "Параметры", false},
    {"IDS_TEXTVIEWER", "Программа открытия текстовых файлов не найдена по указанному пути\n%1", true},
    {"IDS_HELP_KEY_01", "Атрибуты файла", false},
    {"IDS_HELP_KEY_01_H", "Отобразить окно помощи", false},
    {"IDS_HELP_KEY_02", "Свойства файла", false},
    {"IDS_HELP_KEY_02_H", "Обновить содержимое активной панели", false},
    {"IDS_HELP_KEY_03", "Просмотр файла черех Scrivlet или другую программу, путь к которой указывается в конфигурационном файле", false},
    {"IDS_HELP_KEY_03_H", "", false},
    {"IDS_HELP_KEY_04", "Редактирование", false},
    {"IDS_HELP_KEY_04_H", "", false},
    {"IDS_HELP_KEY_05", "Копирование", false},
    {"IDS_HELP_KEY_05_H", "Скопировать файлпапку под курсором с новым именем в туже панель", false},
    {"IDS_HELP_KEY_06", "Перемещение", false},
    {"IDS_HELP_KEY_06_H", "Переименование", false},
    {"IDS_HELP_KEY_07", "Создание каталога", false},
    {"IDS_HELP_KEY_07_H", "Установить для неактивной панели такой же каталог как для активной, если под курсором файл, либо открыть в противоположной панели каталог под курсором", false},
    {"IDS_HELP_KEY_08", "Удаление выделенного", false},
    {"IDS_HELP_KEY_08_H", "", false},
    {"IDS_HELP_KEY_09", "Окно закладок", false},
    {"IDS_HELP_KEY_09_H", "Добавить текущий каталог в закладки", false},
    {"IDS_HELP_KEY_00", "Включить/отключить режим выделение нескольких файлов", false},
    {"IDS_HELP_KEY_00_H", "", false},
    {"IDS_HELP_KEY_POUND", "Инвертировать выделение", false},
    {"IDS_HELP_KEY_POUND_H", "", false},
    {"IDS_HELP_KEY_ASTERISK", "Выделить все/снять выделение", false},
    {"IDS_HELP_KEY_ASTERISK_H", "Выделить файлы с одинаковым расширением", false},
    {"IDS_HELP_KEY_GREEN", "Полный/обычный экран", false},
    {"IDS_HELP_KEY_GREEN_H", "Свернуть в фон", false},
    {"IDS_HELP_KEY_CLEAR", "Возврат на уровень вверх", false},
    {"IDS_HELP_KEY_CLEAR_H", "История посещенных адресов", false},
    {"IDS_COPY_ONTO_ITSELF", "Невозможно скопировать файл сам в себя", false},
    {"IDS_COPY_INTO_ITSELF", "Невозможно скопировать каталог в самого себя", false},
    {"IDS_SOFTKEY_YES", "Да", false},
    {"IDS_SOFTKEY_NO", "Нет", false},
    {"IDS_SOFTKEY_OK", "Ок", false},
    {"IDS_SOFTKEY_CANCEL", "Отмена", false},
    {"IDS_SOFTKEY_SELECT", "Выбрать", false},
    {"IDS_SOFTKEY_HIDE", "Скрыть", false},
    {"IDS_SOFTKEY_STOP", "Стоп", false},
    {"IDS_BOOKMARKS_NAME_SEPARATOR", "Имя закладки не может содержать «||»", false},
    {"IDS_TEXT_CONTROL_CHARS", "Текст не может содержать переводы строк и управляющие символы", false},
    {"IDS_BOOKMARKS_SAVE_ERROR", "Не удалось сохранить список закладок", false},
    {"IDS_NAME_LINE_BREAK_Q", "Имя содержит перевод строки. Всё равно использовать это имя?", false},
    {"IDS_NOT_COPIED", "Не скопировано:", false},
    {"IDS_HELP_KEY_UP_H", "Первая строка списка", false},
    {"IDS_HELP_KEY_DOWN_H", "Последняя строка списка", false},
    {"IDS_HELP_KEY_04_FIND", "Найти по имени (на клавиатуре: любая буква)", false},
    {"IDS_FIND_PROMPT", "Найти:", false},
    {"IDS_FIND_NONE", "Ничего не найдено", false},
    {"IDS_SORT", "Сортировка", false},
    {"IDS_SORT_PROMPT", "Порядок строк этой панели:", false},
    {"IDS_SORT_CODES", "Коды символов", false},
    {"IDS_SORT_NAME", "Имя, А–Я", false},
    {"IDS_SORT_NAME_DESC", "Имя, Я–А", false},
    {"IDS_SORT_EXT", "Расширение, А–Я", false},
    {"IDS_SORT_EXT_DESC", "Расширение, Я–А", false},
    {"IDS_SORT_SIZE", "Размер, от меньших", false},
    {"IDS_SORT_SIZE_DESC", "Размер, от больших", false},
    {"IDS_SORT_DATE", "Дата, от старых", false},
    {"IDS_SORT_DATE_DESC", "Дата, от новых", false},
    {"IDS_STATUS_CHECKED", "Выделено %1", false},
    {"IDS_STATUS_FREE", "Своб. %1", false},
    {"IDS_HELP_KEY_LABEL", "Клав. %1:", false},
    {"IDS_ABOUT_PROJECT_LABEL", "Проект:", false},
    {"IDS_ABOUT_PROJECT", "Набор Orvane: двухпанельный файловый менеджер для телефонов с клавиатурой", false},
    {"IDS_ABOUT_BASE_LABEL", "Основа:", false},
    {"IDS_ABOUT_BASE", "Qt 6 Widgets и собственная платформенная прослойка набора", false},
    {"IDS_ABOUT_CONTACT_LABEL", "Связь:", false},
    {"IDS_ABOUT_CONTACT", "система задач репозитория набора Orvane", false},
    {"IDS_DELETING", "Удаление...", false},
    {"IDS_STOPPED", "Остановлено. Скопировано объектов: %1. Не завершено:", false},
    {"IDS_ATTRS_NOT_KEPT", "Списки доступа и атрибуты не сохранены, права сужены:", false},
};
// Stops the build when an id is added without a row. Only the number is checked: two rows in
// swapped order compile and show each other's texts, so a new row goes at the same position as its
// id.
static_assert(sizeof(Messages) / sizeof(Messages[0]) == IDS_COUNT, "one entry per message key");

} // namespace

// Makes the table usable before any language file is read, so text works even if load is never
// called.
ZMessages::ZMessages()
{
    for (int i = 0; i < IDS_COUNT; ++i)
        m_utf8[i] = Messages[i].builtIn;
}

// Rebuilds the whole table instead of patching the current one, because each read falls back to
// the built-in text and not to what an earlier load left. After one file that has IDS_EXIT and a
// second that lacks it, IDS_EXIT is back to its built-in text.
void ZMessages::load(const QString &path)
{
    const ZConfig lang(path, true);
    const QString group = QStringLiteral("Strings");
    for (int i = 0; i < IDS_COUNT; ++i) {
        const Message &m = Messages[i];
        // The fallback is decoded from UTF-8 here, since reading its bytes as Latin-1 would garble
        // the Cyrillic letters.
        QString value = lang.readEntry(group, QLatin1String(m.key), QString::fromUtf8(m.builtIn));
        // Runs before a caller fills %1, so a path inserted later keeps its own "/n": "%1/n%2"
        // from the file gets its break here, while "/mnt/new" put in for %1 stays whole. A
        // built-in fallback comes through unchanged, as it holds real line breaks already.
        if (m.lineBreaks)
            value = ZUtils::replaceCRLF(value);
        // Encoded again because text decodes each entry as UTF-8, whether it came from the table
        // or from the file.
        m_utf8[i] = value.toUtf8();
    }
}

// The caller gets a QString of its own, so filling its placeholders leaves the stored entry as it
// was.
QString ZMessages::text(MessageId id) const
{
    // Both ends are checked because an enum variable can carry a number outside its named values.
    // IDS_COUNT is out of range too and gives a null QString.
    return id >= 0 && id < IDS_COUNT ? QString::fromUtf8(m_utf8[id]) : QString();
}

// Passes the texts as they stand at the call: the built-in ones on a fresh object, those of the
// language file after load. A later load does not reach texts already handed over until this runs
// again.
void ZMessages::tellPlatform() const
{
    // Pairs the two enums explicitly, since they are numbered independently and a position in one
    // says nothing about the other.
    static const struct {
        ZSoftKeyTexts::Text key;
        MessageId text;
    } softKeys[] = {
        {ZSoftKeyTexts::Yes, IDS_SOFTKEY_YES},       {ZSoftKeyTexts::No, IDS_SOFTKEY_NO},
        {ZSoftKeyTexts::Ok, IDS_SOFTKEY_OK},         {ZSoftKeyTexts::Cancel, IDS_SOFTKEY_CANCEL},
        {ZSoftKeyTexts::Select, IDS_SOFTKEY_SELECT}, {ZSoftKeyTexts::Hide, IDS_SOFTKEY_HIDE},
        {ZSoftKeyTexts::Stop, IDS_SOFTKEY_STOP},
    };
    for (const auto &k : softKeys)
        ZSoftKeyTexts::setText(k.key, text(k.text));
    // The find line takes its texts through a setter of its own, so the loop above does not cover
    // it.
    ZFindLine::setText(ZFindLine::Prompt, text(IDS_FIND_PROMPT));
    ZFindLine::setText(ZFindLine::NoMatch, text(IDS_FIND_NONE));
}

// The pointer leads into the constant table and must not be freed. An id out of range gives an
// empty string, not a null pointer, so the result can be made into a string unchecked.
const char *ZMessages::key(MessageId id)
{
    return id >= 0 && id < IDS_COUNT ? Messages[id].key : "";
}

// Reads the same flag that load goes by: true for IDS_COPY_TO, false for IDS_COPY. The range tests
// come first, so a bad id never indexes the table.
bool ZMessages::takesLineBreaks(MessageId id)
{
    return id >= 0 && id < IDS_COUNT && Messages[id].lineBreaks;
}
