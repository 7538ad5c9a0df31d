#pragma once

#include <QString>

class ZMessageTable;

// Keys of vantor's own texts, in table order.
enum VantorTextId {
    IDS_CANNOT_OPEN_FOLDER,
    IDS_MENU_OPEN_NOTE,
    IDS_NO_MENU_NOTE,
    IDS_PLAYER_NOT_STARTED,
    IDS_PLAYER_KILLED,
    IDS_END_OF_FILE,
    IDS_NO_SOUND_DEVICE,
    IDS_NOT_MEDIA,
    IDS_PLAYER_QUIT,
    IDS_PLAYER_FAILED,
    IDS_PLAYER_ENDED_WHY,
    IDS_PLAYER_ENDED,
    IDS_PLAYER_ENDED_STATUS,
    IDS_STATE_STOPPED,
    IDS_STATE_STARTING,
    IDS_STATE_OPENING,
    IDS_STATE_PAUSED,
    IDS_STATE_PLAYING,
    IDS_MUTED,
    IDS_VOLUME_UNKNOWN,
    IDS_VOLUME,
    IDS_CLOSE_KEY_LEAVES,
    IDS_PLACE_IN_FOLDER,
    // The picker's order: the choice list's prompt and the name of its
    // unsorted order (ZSortTexts names the others).
    IDS_SORT_PROMPT,
    IDS_SORT_UNSORTED,
    VANTOR_TEXT_COUNT
};

// vantor's texts: built-in Russian, replaced by the language file that the
// setting Lang of vantor.cfg names in vantor's program folder (English.lng).
class VantorTexts
{
public:
    static QString text(VantorTextId id);
    // Reads the language file Lang in programDir and gives the platform's boxes
    // their soft-key texts; once at start, before anything is shown.
    static void load(const QString &programDir, const QString &lang);
    static ZMessageTable &table();
};
