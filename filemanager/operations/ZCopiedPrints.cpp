/*
 * Remembers copied entries as bits: add() sets the bits of sixteen probes computed from an entry's
 * print, and contains() answers yes only when all of them are set. Both go through hashes(), so an
 * entry must be described to it in the same way from the copy's record as from a later stat, or it
 * is not found.
 */
#include "ZCopiedPrints.h"

#include "ZTreeEntry.h"

#include <QHashFunctions>

namespace {

// 32 bits a print and 16 probes: one false "copied" in about three million.
constexpr qint64 BitsPerEntry = 32;
constexpr int Probes = 16;
constexpr qint64 FewestBits = 1 << 16;

// The finaliser of splitmix64: every bit of x moves about half of the result's.
quint64 mixed(quint64 x)
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}

// No entries still gives 65536 bits (8 KiB); the MaxBytes limit of 33554432 bits is reached at
// 1048576 entries.
ZCopiedPrints::ZCopiedPrints(qint64 entries)
    : m_words(size_t(qBound(FewestBits, entries * BitsPerEntry, MaxBytes * 8) / 64), 0)
    , m_bits(quint64(m_words.size()) * 64)
{
}

// The step is made odd, hence never 0, so the probes do not all fall on one bit.
ZCopiedPrints::Hashes ZCopiedPrints::hashes(int source, const QByteArray &relative, dev_t dev, ino_t ino, bool file,
                                            qint64 size, qint64 mtimeNs)
{
    const quint64 print = qHashMulti(0, source, relative, quint64(dev), quint64(ino), int(file), file ? size : 0,
                                     file ? mtimeNs : 0);
    // Two hashes drawn apart from the print give every probe (double hashing).
    return {mixed(print ^ 0x6a09e667f3bcc908ULL), mixed(print ^ 0xbb67ae8584caa73bULL) | 1};
}

void ZCopiedPrints::add(int source, const ZTreeEntry &entry)
{
    const Hashes h = hashes(source, entry.relative, entry.dev, entry.ino,
                            entry.kind == ZTreeEntry::File && !entry.link, entry.ownSize, entry.mtimeNs);
    for (int i = 0; i < Probes; ++i) {
        const quint64 bit = (h.first + quint64(i) * h.step) % m_bits;
        m_words[bit / 64] |= quint64(1) << (bit % 64);
    }
}

bool ZCopiedPrints::contains(int source, const QByteArray &relative, const struct stat &now) const
{
    // Seconds and nanoseconds are joined to match mtimeNs: 2 s and 5 ns give 2000000005.
    const Hashes h = hashes(source, relative, now.st_dev, now.st_ino, S_ISREG(now.st_mode), now.st_size,
                            qint64(now.st_mtim.tv_sec) * 1000000000 + now.st_mtim.tv_nsec);
    for (int i = 0; i < Probes; ++i) {
        const quint64 bit = (h.first + quint64(i) * h.step) % m_bits;
        if (!(m_words[bit / 64] & (quint64(1) << (bit % 64))))
            return false;
    }
    return true;
}
