#pragma once

#include <QByteArray>

// Lets the user walk folders from startFolder in a single-choice list and pick a
// file. Every folder shown becomes the working directory. Returns the chosen
// file's path (the folder as shown, "/" and the name), or an empty array when
// the user cancelled. Ends the program with status 1 when a folder cannot be
// listed.
QByteArray pickMediaFile(const char *startFolder);
