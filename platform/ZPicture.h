#pragma once

#include <QPixmap>
#include <QString>

// Pictures named by files the user may edit (a program folder, a launcher
// configuration): read through ZFileReader, so a FIFO, a device or a huge file
// at the name gives an empty picture instead of a hung or swollen program.
class ZPicture
{
public:
    // The picture in the file, or a null pixmap.
    static QPixmap load(const QString &path);
    // Loads into picture; false, leaving it as it was, when the file gives none.
    static bool load(QPixmap &picture, const QString &path);
};
