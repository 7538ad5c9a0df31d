#include "ZHardLinks.h"

#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ZFileId fileAt(int folder, const char *name)
{
    struct stat st;
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) ? ZFileId::of(st)
                                                                                        : ZFileId();
}

int openBelow(int folder, const QByteArray &name)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(folder);
    return fd;
}

}

void ZHardLinks::setTop(int source, const QByteArray &name)
{
    if (name.isEmpty())
        m_tops.remove(source);
    else
        m_tops.insert(source, name);
}

void ZHardLinks::noteCopied(int source, const ZTreeEntry &entry, const ZPlace &made)
{
    const ZFileId id = ZFileId::of(entry.dev, entry.ino);
    const ZFileId copy = fileAt(made.folder, made.path());
    if (entry.links < 2 || !copy.isValid() || m_first.contains(id))
        return;
    m_first.insert(id, {source, entry.relative, copy, entry.links - 1});
}

int ZHardLinks::openFolderOf(const First &first, QByteArray *name) const
{
    const auto top = m_tops.constFind(first.source);
    if (top == m_tops.cend())
        return -1;
    int fd = ::open(m_destination.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (first.relative.isEmpty()) {
        *name = *top;
        return fd;
    }
    // A name may hold a line break or anything but a slash: split on slashes only.
    const QList<QByteArray> parts = first.relative.split('/');
    fd = fd >= 0 ? openBelow(fd, *top) : -1;
    for (int i = 0; i + 1 < parts.size() && fd >= 0; ++i)
        fd = openBelow(fd, parts.at(i));
    *name = parts.last();
    return fd;
}

bool ZHardLinks::linkAgain(const ZTreeEntry &entry, const ZPlace &to)
{
    const auto it = m_first.find(ZFileId::of(entry.dev, entry.ino));
    if (it == m_first.end())
        return false;
    QByteArray name;
    const int folder = openFolderOf(*it, &name);
    const bool reached = folder >= 0 && fileAt(folder, name.constData()) == it->copy;
    const bool linked = reached && ::linkat(folder, name.constData(), to.folder, to.path(), 0) == 0;
    if (folder >= 0)
        ::close(folder);
    // What was linked must be the copy: a name swapped between the look and
    // the link would have brought in another file.
    const bool copy = linked && fileAt(to.folder, to.path()) == it->copy;
    if (linked && !copy)
        ::unlinkat(to.folder, to.path(), 0);
    // A copy gone or swapped is no longer linked to: the next name's own
    // copy takes its place.
    if (!reached || (linked && !copy) || --it->left == 0)
        m_first.erase(it);
    return copy;
}

void ZHardLinks::clear()
{
    m_tops.clear();
    m_first.clear();
}
