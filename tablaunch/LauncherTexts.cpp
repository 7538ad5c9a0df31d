/*
 * Keeps one message table for the whole program, created on first use with the built-in texts and
 * changed in place by load. text looks a message up when called, so one fetched before load keeps
 * its built-in wording.
 */
#include "LauncherTexts.h"

#include "LauncherConfig.h"
#include "ZMessageTable.h"

namespace {
// In the order of LauncherTextId.
constexpr ZMessageTable::Entry Texts[] = {
    {"IDS_CONFIG_NOT_READ", "%1 не прочитан: читается только обычный файл не больше 1 МиБ.", false},
    {"IDS_ENTRIES_LEFT_OUT", "Список %1: пропущено строк: %2 (в списке не больше %3).", false},
    {"IDS_COMMAND_TOO_LONG", "Команда слишком длинная: %1 байт, а система принимает не больше %2.", false},
    {"IDS_COMMAND_NOT_RUN", "Не удалось выполнить команду: %1.", false},
    {"IDS_RUNNING", "Выполняется\u2026", false},
    {"IDS_RUNNING_NAMED", "Выполняется: %1", false},
    {"IDS_STOP", "Стоп", false},
    {"IDS_STOP_Q", "Остановить \u00AB%1\u00BB?", false},
};
// Checks the count only: two swapped entries would still compile and show the wrong message.
static_assert(sizeof(Texts) / sizeof(Texts[0]) == LAUNCHER_TEXT_COUNT, "one entry per text key");
}

ZMessageTable &LauncherTexts::table()
{
    static ZMessageTable texts(Texts, LAUNCHER_TEXT_COUNT);
    return texts;
}

QString LauncherTexts::text(LauncherTextId id)
{
    return table().text(id);
}

void LauncherTexts::load(const QString &programDir)
{
    const QString lang = LauncherConfig(programDir).text(QStringLiteral("SETTINGS"), QStringLiteral("Lang"));
    table().loadLang(programDir, lang);
    // Follows loadLang so that the platform's boxes get the chosen language.
    table().tellPlatform();
}
