/*
 * Carries access lists and user attributes from one open file to another by listing the source's
 * names, reading each value and setting it on the target. Reads go through helpers that fall back
 * to the descriptor's name under /proc. If the target refuses the access list, its permission bits
 * are cut by what the source's list says, so the target must already have its bits when the copy
 * starts.
 */
#include "ZExtendedAttributes.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

const char AccessList[] = "system.posix_acl_access";

// Names outside these two groups are skipped by the copy and do not count as lost.
bool wanted(const QByteArray &name)
{
    return name.startsWith("user.") || name.startsWith("system.posix_acl_");
}

// A descriptor opened O_PATH (a folder the user may not read) takes no
// attribute calls of its own; its name under /proc leads to the same folder.
QByteArray procName(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

ssize_t listOf(int fd, char *list, size_t size)
{
    // EBADF is the answer for an O_PATH descriptor; any other error is returned as it is, with
    // errno kept for the caller.
    const ssize_t n = ::flistxattr(fd, list, size);
    return n >= 0 || errno != EBADF ? n : ::listxattr(procName(fd).constData(), list, size);
}

ssize_t getOf(int fd, const char *name, char *value, size_t size)
{
    const ssize_t n = ::fgetxattr(fd, name, value, size);
    return n >= 0 || errno != EBADF ? n : ::getxattr(procName(fd).constData(), name, value, size);
}

QList<QByteArray> namesOf(int fd)
{
    QList<QByteArray> names;
    const ssize_t length = listOf(fd, nullptr, 0);
    if (length <= 0)
        return names;
    QByteArray list(int(length), '\0');
    const ssize_t got = listOf(fd, list.data(), size_t(list.size()));
    if (got <= 0)
        return names;
    // Each name in the list ends in a null byte, so the split leaves an empty piece at the end
    // that must be dropped.
    for (const QByteArray &name : list.left(int(got)).split('\0')) {
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QByteArray valueOf(int fd, const char *name, bool *found)
{
    // A length of zero is an attribute that exists with an empty value: found is true and the
    // empty value gets copied too.
    const ssize_t length = getOf(fd, name, nullptr, 0);
    *found = length >= 0;
    if (length <= 0)
        return QByteArray();
    QByteArray value(int(length), '\0');
    const ssize_t got = getOf(fd, name, value.data(), size_t(value.size()));
    *found = got >= 0;
    return got >= 0 ? value.left(int(got)) : QByteArray();
}

}

bool ZExtendedAttributes::copy(int from, int to)
{
    bool all = true;
    for (const QByteArray &name : namesOf(from)) {
        if (!wanted(name))
            continue;
        bool found = false;
        const QByteArray value = valueOf(from, name.constData(), &found);
        if (!found) {
            // Gone meanwhile, or one the user may not read (user.* of a folder they may not read).
            all = all && errno == ENODATA;
            continue;
        }
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        all = false;
        if (name == AccessList) {
            struct stat st;
            if (::fstat(to, &st) == 0)
                ::fchmod(to, narrowed(from, st.st_mode & 07777));
        }
    }
    return all;
}

mode_t ZExtendedAttributes::narrowed(int fd, mode_t mode)
{
    bool found = false;
    const QByteArray list = valueOf(fd, AccessList, &found);
    // A version word, then entries of a 16-bit tag, 16-bit bits and 32-bit id.
    constexpr int Header = 4;
    constexpr int Entry = 8;
    constexpr quint16 GroupObject = 0x04;
    constexpr quint16 Mask = 0x10;
    if (!found || list.size() < Header)
        return mode;
    int group = -1;
    // A list without a mask entry limits nothing, hence all three bits.
    int mask = 7;
    for (int at = Header; at + Entry <= list.size(); at += Entry) {
        quint16 tag = 0;
        quint16 bits = 0;
        std::memcpy(&tag, list.constData() + at, 2);
        std::memcpy(&bits, list.constData() + at + 2, 2);
        if (tag == GroupObject)
            group = bits & 7;
        else if (tag == Mask)
            mask = bits & 7;
    }
    if (group < 0)
        return mode;
    // With an access list, the group bits of the mode show the mask, not the owning group's
    // rights. For mode 0664 with a group entry of 4 and a mask of 6, 4 & 6 gives 4 and the result
    // is 0644.
    return (mode & ~mode_t(S_IRWXG)) | (mode_t(group & mask) << 3);
}
