#pragma once

#include "ZSortOrder.h"

#include <QByteArray>

// Lets the user walk folders from startFolder in a single-choice list and pick a
// file. The picker works on absolute paths: a relative start folder is taken
// from the working directory at the call. Every folder shown becomes the working
// directory. Names are shown decoded from UTF-8 (a byte that is not UTF-8 shows
// as U+FFFD) and handed back as their exact bytes. A folder that cannot be
// entered or listed is named in a notice and the picker stays where it was; a
// start folder that cannot be listed is reported on standard error and ends the
// program with status 1. Folders are listed in *order; star chooses another,
// which is kept there and in vantor's settings. Returns the chosen file's path
// (the folder as shown, "/" and the name), or an empty array when the user
// cancelled.
QByteArray pickMediaFile(const char *startFolder, ZSortOrder *order);
