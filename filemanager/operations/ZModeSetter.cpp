#include "ZModeSetter.h"

#include "ZFileId.h"
#include "ZFileName.h"
#include "ZFolderChain.h"
#include "ZTreeWalk.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the entry at place the mode, if it is still the one expected (never
// what a link leads to, unless follow).
bool setMode(const ZPlace &place, const ZFileId &expected, mode_t mode, bool follow)
{
    const int fd = ::openat(place.folder, place.path(), O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    struct stat st;
    const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode) && ZFileId::of(st) == expected
        && ::chmod(("/proc/self/fd/" + QByteArray::number(fd)).constData(), mode) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Whether the folder at place can be listed: one that cannot gets its mode at once.
bool canEnter(const ZPlace &place)
{
    const int fd = ::openat(place.folder, place.path(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

int modeFromPicker(int value)
{
    if (value < 0 || value > 777)
        return -1;
    int mode = 0;
    for (int shift = 0; value > 0; shift += 3, value /= 10) {
        const int digit = value % 10;
        if (digit > 7)
            return -1;
        mode |= digit << shift;
    }
    return mode;
}

}

int ZModeSetter::pickerValue(const QString &path)
{
    struct stat st;
    if (::stat(ZFileName::encode(path).constData(), &st) != 0)
        return -1;
    // Each octal digit of the permission bits as a decimal digit.
    return int((st.st_mode >> 6) & 7) * 100 + int((st.st_mode >> 3) & 7) * 10 + int(st.st_mode & 7);
}

bool ZModeSetter::apply(const QString &path, int pickerValue, const GoOn &goOn)
{
    const int mode = modeFromPicker(pickerValue);
    if (mode < 0)
        return false;
    const QByteArray top = ZFileName::encode(path);
    struct stat st;
    if (::stat(top.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return (!goOn || goOn()) && setMode(top, ZFileId::of(st), mode_t(mode), true);
    // A link at the top is the folder the user chose: the walk starts where it leads.
    char real[PATH_MAX];
    return applyToTree(::realpath(top.constData(), real) ? QByteArray(real) : top, mode_t(mode), goOn);
}

bool ZModeSetter::applyToTree(const QByteArray &top, mode_t mode, const GoOn &goOn)
{
    // A mode that keeps folders open is set before going in; one that shuts
    // them is set as each folder is left, its contents done.
    const bool opensFolders = (mode & S_IRUSR) && (mode & S_IXUSR);
    bool all = true;
    ZFolderChain chain;
    const ZTreeWalk walk(top, ZTreeWalk::KeepLinks, {}, nullptr, [&](ZTreeEntry &e) {
        if (goOn && !goOn())
            return false;
        if (e.link)
            return true;
        chain.reach(e);
        const ZPlace at = chain.source(e);
        const ZFileId id = ZFileId::of(e.dev, e.ino);
        if (e.kind != ZTreeEntry::Folder) {
            all = setMode(at, id, mode, false) && all;
            return true;
        }
        const mode_t bits = mode | (e.mode & (S_ISGID | S_ISVTX));
        ZFolderChain::Finish finish;
        if (opensFolders || !canEnter(at))
            all = setMode(at, id, bits, false) && all;
        else
            finish = [&all, bits](int, int fd) { all = ::fchmod(fd, bits) == 0 && all; };
        chain.enter(e, at, at, finish);
        return true;
    });
    chain.leaveAll();
    return walk.complete() && all;
}
