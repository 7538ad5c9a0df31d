#pragma once

#include <QByteArray>
#include <QString>

// File names as the file system keeps them: bytes, not always valid UTF-8.
// decode() turns valid UTF-8 into the usual text and each byte of an invalid
// sequence into the lone surrogate U+DC00 + byte (which no valid UTF-8 gives);
// encode() reverses it exactly, so a name read from a folder leads back to the
// same entry. Paths built from decoded names encode the same way.
class ZFileName
{
public:
    static QString decode(const QByteArray &bytes);
    static QByteArray encode(const QString &name);
    // The name as shown to the user: escaped bytes as U+FFFD, a line break as a
    // mark on the same line.
    static QString shown(const QString &name);

    // The entry at path (links followed) is a folder / a regular file.
    static bool isFolder(const QString &path);
    static bool isFile(const QString &path);
    // Something is at path, a dangling link included.
    static bool exists(const QString &path);
    // The entry at path itself is a symbolic link.
    static bool isLink(const QString &path);
};
