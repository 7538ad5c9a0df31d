#include "ZFolderChain.h"

#include "ZFileId.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFolder(const ZPlace &place, bool follow)
{
    return ::openat(place.folder, place.path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

}

ZFolderChain::~ZFolderChain()
{
    while (!m_levels.isEmpty())
        leave();
}

void ZFolderChain::leave()
{
    const Level level = m_levels.takeLast();
    if (level.source >= 0)
        ::close(level.source);
    if (level.target >= 0)
        ::close(level.target);
}

void ZFolderChain::reach(const ZTreeEntry &entry)
{
    const QByteArray folder = entry.parentRelative();
    while (!m_levels.isEmpty() && m_levels.last().relative != folder)
        leave();
}

ZPlace ZFolderChain::source(const ZTreeEntry &entry) const
{
    if (m_levels.isEmpty() || m_levels.last().source < 0)
        return ZPlace(entry.path);
    return ZPlace(m_levels.last().source, entry.name());
}

ZPlace ZFolderChain::target(const ZTreeEntry &entry, const QByteArray &target) const
{
    if (m_levels.isEmpty() || m_levels.last().target < 0)
        return ZPlace(target);
    return ZPlace(m_levels.last().target, entry.name());
}

void ZFolderChain::enter(const ZTreeEntry &entry, const ZPlace &from, const ZPlace &to)
{
    Level level;
    level.relative = entry.relative;
    if (m_levels.size() < MaxLevels) {
        level.source = openFolder(from, entry.link);
        struct stat st;
        // Only the folder that was walked: one swapped in since is reached by
        // its path, as any folder deeper than the levels kept.
        if (level.source >= 0 && !entry.link
            && (::fstat(level.source, &st) != 0 || ZFileId::of(st) != ZFileId::of(entry.dev, entry.ino))) {
            ::close(level.source);
            level.source = -1;
        }
        level.target = level.source >= 0 ? openFolder(to, false) : -1;
        if (level.target < 0 && level.source >= 0) {
            ::close(level.source);
            level.source = -1;
        }
    }
    m_levels.append(level);
}
