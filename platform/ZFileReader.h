#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Reads a whole small file that anyone may have put in its place: the open
// never waits (O_NONBLOCK, so a FIFO cannot hang a start), only a regular file
// is read (never a FIFO, a device such as /dev/zero behind a link, a folder),
// and never more than a stated size, so a file that grows without end cannot
// use up the memory. A file over the size is not read at all: the first part
// of a settings file taken for the whole would be written back shorter.
class ZFileReader
{
public:
    enum Result {
        Read,       // data holds the whole file
        Missing,    // nothing at the path (a dangling link counts as nothing)
        Unreadable, // something is there, but no readable regular file within the size
    };
    enum Access {
        ReadOnly,
        ReadWrite,       // the file must also be open for writing
        ReadWriteCreate, // ReadWrite, and a missing file is made empty (mode 0600 less the umask)
    };

    // What the programs read, and the most they take of each.
    static constexpr qint64 SettingsLimit = 4 * 1024 * 1024; // settings, bookmarks, icon and language files
    static constexpr qint64 LauncherLimit = 1 * 1024 * 1024; // a launcher configuration
    static constexpr qint64 PictureLimit = 4 * 1024 * 1024;  // a picture file, before decoding

    static Result read(const QByteArray &path, qint64 limit, QByteArray *data, Access access = ReadOnly);
    static Result read(const QString &path, qint64 limit, QByteArray *data, Access access = ReadOnly);
};
