#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes for tests.
class TestFile
{
public:
    // The file's bytes; "<missing>" when it cannot be read, so that a missing
    // file never passes for an expected text, not even an empty one.
    static QByteArray read(const QString &path);

    // Replaces the file's contents with data; true when all of it was written.
    static bool write(const QString &path, const QByteArray &data);

    // The same for paths given as the file system's bytes (names that need not be
    // UTF-8); readAt gives "<missing>" like read.
    static QByteArray readAt(const QByteArray &path);
    static bool writeAt(const QByteArray &path, const QByteArray &data);
};
