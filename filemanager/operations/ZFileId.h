#pragma once

#include <QByteArray>
#include <QHashFunctions>

#include <sys/stat.h>
#include <sys/types.h>

// The identity of a file system object (device and inode), so that two paths
// can be compared for being the same file whatever links lie between them.
class ZFileId
{
public:
    ZFileId() = default;

    // Follows symbolic links; invalid when nothing is there.
    static ZFileId of(const QByteArray &path);
    // The object a stat call described, or the one of that device and inode.
    static ZFileId of(const struct stat &st) { return ZFileId(st.st_dev, st.st_ino); }
    static ZFileId of(dev_t dev, ino_t ino) { return ZFileId(dev, ino); }

    bool isValid() const { return m_valid; }
    bool operator==(const ZFileId &other) const
    {
        return m_valid && other.m_valid && m_dev == other.m_dev && m_ino == other.m_ino;
    }
    bool operator!=(const ZFileId &other) const { return !(*this == other); }
    friend size_t qHash(const ZFileId &id, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, quint64(id.m_dev), quint64(id.m_ino), id.m_valid);
    }

    // True when folder is the folder at top or lies anywhere below it.
    static bool isWithin(const QByteArray &folder, const QByteArray &top);

private:
    ZFileId(dev_t dev, ino_t ino)
        : m_dev(dev), m_ino(ino), m_valid(true) {}

    dev_t m_dev = 0;
    ino_t m_ino = 0;
    bool m_valid = false;
};
