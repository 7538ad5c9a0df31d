#include "ZFolderChain.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFolder(const ZPlace &place, bool follow)
{
    return ::openat(place.folder, place.path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

ZFileId idOf(int fd)
{
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 ? ZFileId::of(st) : ZFileId();
}

}

ZFolderChain::~ZFolderChain()
{
    leaveAll();
}

void ZFolderChain::leaveAll()
{
    while (!m_levels.isEmpty())
        leave();
}

void ZFolderChain::shut(Side *side)
{
    if (side->fd >= 0)
        ::close(side->fd);
    side->fd = -1;
}

void ZFolderChain::reopenAbove(Side *above, const Side &below)
{
    if (above->fd >= 0 || !above->id.isValid() || below.fd < 0 || below.link)
        return;
    above->fd = ::openat(below.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (idOf(above->fd) != above->id) {
        shut(above);
        above->id = ZFileId(); // moved or replaced meanwhile: not reached again
    }
}

void ZFolderChain::leave()
{
    Level level = m_levels.takeLast();
    if (!m_levels.isEmpty()) {
        Level &up = m_levels.last();
        reopenAbove(&up.source, level.source);
        reopenAbove(&up.target, level.target);
    }
    if (level.finish && level.target.fd >= 0)
        level.finish(level.source.fd, level.target.fd);
    shut(&level.source);
    shut(&level.target);
}

void ZFolderChain::reach(const ZTreeEntry &entry)
{
    // The entry's folder, looked at in place: this runs for every entry.
    const qsizetype slash = entry.relative.lastIndexOf('/');
    const QByteArrayView folder = slash < 0 ? QByteArrayView() : QByteArrayView(entry.relative).first(slash);
    while (!m_levels.isEmpty() && QByteArrayView(m_levels.last().relative) != folder)
        leave();
}

// A folder that is not open (not the one walked, gone, or swapped for a link
// since) gives a place no call reaches: its entries are never reached through
// a path that may lead elsewhere now.
ZPlace ZFolderChain::source(const ZTreeEntry &entry) const
{
    if (m_levels.isEmpty())
        return ZPlace(entry.path);
    const Level &level = m_levels.last();
    return ZPlace(level.sealed ? -1 : level.source.fd, entry.name());
}

ZPlace ZFolderChain::target(const ZTreeEntry &entry, const QByteArray &target) const
{
    if (m_levels.isEmpty())
        return ZPlace(target);
    const Level &level = m_levels.last();
    return ZPlace(level.sealed ? -1 : level.target.fd, entry.name());
}

void ZFolderChain::enter(const ZTreeEntry &entry, const ZPlace &from, const ZPlace &to, const Finish &finish)
{
    Level level;
    level.relative = entry.relative;
    level.finish = finish;
    level.source.fd = openFolder(from, entry.link);
    // A folder the user may not read: none of its entries are reached, but
    // the folder made for it still gets its bits when it is left, through a
    // descriptor that reads nothing.
    if (level.source.fd < 0 && errno == EACCES && finish) {
        level.source.fd = ::openat(from.folder, from.path(),
                                   O_PATH | O_DIRECTORY | O_CLOEXEC | (entry.link ? 0 : O_NOFOLLOW));
        level.sealed = level.source.fd >= 0;
    }
    level.source.link = entry.link;
    level.source.id = idOf(level.source.fd);
    // Only the folder that was walked: one swapped in since is not copied from.
    if (!entry.link && level.source.id != ZFileId::of(entry.dev, entry.ino)) {
        shut(&level.source);
        level.source.id = ZFileId();
    }
    level.target.fd = level.source.fd >= 0 ? openFolder(to, false) : -1;
    // A folder merged into that the user may write but not read.
    if (level.source.fd >= 0 && level.target.fd < 0 && errno == EACCES)
        level.target.fd = ::openat(to.folder, to.path(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    level.target.id = idOf(level.target.fd);
    if (level.target.fd < 0) {
        shut(&level.source);
        level.source.id = ZFileId();
    }
    const bool opened = level.target.fd >= 0;
    m_levels.append(level);
    // The folders far above are opened again on the way back, through a
    // folder below that is open and reached by no link.
    const int far = m_levels.size() - 1 - OpenLevels;
    if (opened && far >= 0) {
        Level &old = m_levels[far];
        const Level &next = m_levels.at(far + 1);
        if (next.source.fd >= 0 && !next.source.link)
            shut(&old.source);
        if (next.target.fd >= 0)
            shut(&old.target);
    }
}
