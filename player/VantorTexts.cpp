/*
 * Holds the built-in texts and hands them out by key from one table, which load() can replace with
 * those of a language file. Texts may carry places such as %1, which the caller fills in: with 40
 * the volume text reads "Громкость 40 %".
 */
#include "VantorTexts.h"

#include "ZMessageTable.h"

namespace {
// In the order of VantorTextId.
constexpr ZMessageTable::Entry Texts[] = {
    {"IDS_CANNOT_OPEN_FOLDER", "Невозможно открыть %1: %2.", false},
    {"IDS_MENU_OPEN_NOTE", "Меню MPlayer: стрелки — выбор строки, F9 — выбрать, F1 — закрыть.", false},
    {"IDS_NO_MENU_NOTE", "У MPlayer здесь нет меню: нужны -menu и картинка.", false},
    {"IDS_PLAYER_NOT_STARTED", "Не удалось запустить проигрыватель: %1.", false},
    {"IDS_PLAYER_KILLED", "Проигрыватель убит (%1).", false},
    {"IDS_END_OF_FILE", "Конец файла.", false},
    {"IDS_NO_SOUND_DEVICE", "Не удалось открыть звуковое устройство.", false},
    {"IDS_NOT_MEDIA", "Это не медиафайл, или его нельзя прочитать.", false},
    {"IDS_PLAYER_QUIT", "Проигрыватель завершил работу.", false},
    {"IDS_PLAYER_FAILED", "Проигрыватель завершился из-за ошибки.", false},
    {"IDS_PLAYER_ENDED_WHY", "Проигрыватель завершился: %1.", false},
    {"IDS_PLAYER_ENDED", "Проигрыватель завершился.", false},
    {"IDS_PLAYER_ENDED_STATUS", "Проигрыватель завершился с кодом %1.", false},
    {"IDS_STATE_STOPPED", "Остановлено", false},
    {"IDS_STATE_STARTING", "Запуск", false},
    {"IDS_STATE_OPENING", "Открытие", false},
    {"IDS_STATE_PAUSED", "Пауза", false},
    {"IDS_STATE_PLAYING", "Воспроизведение", false},
    {"IDS_MUTED", "Звук выключен", false},
    {"IDS_VOLUME_UNKNOWN", "Громкость \u2014", false},
    {"IDS_VOLUME", "Громкость %1 %", false},
    {"IDS_CLOSE_KEY_LEAVES", "Нажмите F2 (клавишу закрытия), чтобы выйти.", false},
    {"IDS_PLACE_IN_FOLDER", "%1 из %2", false},
    {"IDS_SORT_PROMPT", "Порядок списка:", false},
    {"IDS_SORT_UNSORTED", "Как в папке", false},
};
// Only the number of entries is checked here, not their order. A key added to VantorTextId needs
// its entry at the same place in Texts, or the keys from there on get their neighbours' texts.
static_assert(sizeof(Texts) / sizeof(Texts[0]) == VANTOR_TEXT_COUNT, "one entry per text key");
}

ZMessageTable &VantorTexts::table()
{
    // Built on first use and then shared, so text() and load() work on the same table, and a text
    // asked for before load() is the built-in one.
    static ZMessageTable texts(Texts, VANTOR_TEXT_COUNT);
    return texts;
}

QString VantorTexts::text(VantorTextId id)
{
    return table().text(id);
}

void VantorTexts::load(const QString &programDir, const QString &lang)
{
    // The language file comes first, so that the platform is told its texts after they have been
    // replaced.
    table().loadLang(programDir, lang);
    table().tellPlatform();
}
