#pragma once

#include <QString>

class ZMessageTable;

// Keys of the launcher's own texts, in table order.
enum LauncherTextId {
    IDS_CONFIG_NOT_READ,
    IDS_ENTRIES_LEFT_OUT,
    IDS_COMMAND_TOO_LONG,
    IDS_COMMAND_NOT_RUN,
    IDS_RUNNING,
    IDS_RUNNING_NAMED,
    IDS_STOP,
    IDS_STOP_Q,
    LAUNCHER_TEXT_COUNT
};

// The launcher's own texts (everything it shows that its configuration file does
// not give): built-in Russian, replaced by the language file that
// "SETTINGS"/"Lang" of the configuration file names in the program folder.
class LauncherTexts
{
public:
    static QString text(LauncherTextId id);
    // Reads the language file named by the configuration file in programDir and
    // gives the platform's boxes their soft-key texts.
    static void load(const QString &programDir);
    static ZMessageTable &table();
};
