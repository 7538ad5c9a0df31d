#pragma once

#include <QByteArray>

#include <vector>

#include <sys/stat.h>

struct ZTreeEntry;

// What a move copied, in a fixed amount of memory whatever the tree's size: a
// Bloom filter of each copied entry's print (the source it belongs to, its path
// below that source's top, its identity and, for a file, its size and
// modification time; a folder's time changes as it is emptied). A print that
// is not there surely was not copied as it is now. One that is there was, but
// for a chance of about one in three million up to a million entries (MaxBytes
// then, fewer bytes for fewer entries); whoever deletes on its word compares
// the entry with its copy as well.
class ZCopiedPrints
{
public:
    static constexpr qint64 MaxBytes = 4 << 20;

    // Room for about entries prints.
    explicit ZCopiedPrints(qint64 entries = 0);

    void add(int source, const ZTreeEntry &entry);
    // The entry at relative below source's top, as lstat describes it now.
    bool contains(int source, const QByteArray &relative, const struct stat &now) const;

private:
    struct Hashes
    {
        quint64 first;
        quint64 step;
    };
    static Hashes hashes(int source, const QByteArray &relative, dev_t dev, ino_t ino, bool file, qint64 size,
                         qint64 mtimeNs);

    std::vector<quint64> m_words;
    quint64 m_bits = 0;
};
