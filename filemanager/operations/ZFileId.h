#pragma once

#include <QByteArray>

#include <sys/types.h>

// The identity of a file system object (device and inode), so that two paths
// can be compared for being the same file whatever links lie between them.
class ZFileId
{
public:
    ZFileId() = default;

    // Follows symbolic links; invalid when nothing is there.
    static ZFileId of(const QByteArray &path);

    bool isValid() const { return m_valid; }
    bool operator==(const ZFileId &other) const
    {
        return m_valid && other.m_valid && m_dev == other.m_dev && m_ino == other.m_ino;
    }
    bool operator!=(const ZFileId &other) const { return !(*this == other); }

    // True when folder is the folder at top or lies anywhere below it.
    static bool isWithin(const QByteArray &folder, const QByteArray &top);

private:
    ZFileId(dev_t dev, ino_t ino)
        : m_dev(dev), m_ino(ino), m_valid(true) {}

    dev_t m_dev = 0;
    ino_t m_ino = 0;
    bool m_valid = false;
};
