#include "ZModeSetter.h"

#include "ZFileName.h"
#include "ZTreeWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    return applyAt(AT_FDCWD, ZFileName::encode(path).constData(), unsigned(mode), true, goOn);
}

bool ZModeSetter::applyAt(int parentFd, const char *name, unsigned mode, bool follow, const GoOn &goOn)
{
    if (goOn && !goOn())
        return false;
    // A descriptor of the entry itself, never of what a link leads to.
    const int fd = ::openat(parentFd, name, O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    struct stat st;
    bool all = ::fstat(fd, &st) == 0;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (!all || S_ISLNK(st.st_mode)) {
        ::close(fd);
        return all;
    }
    if (!S_ISDIR(st.st_mode)) {
        all = ::chmod(self.constData(), mode_t(mode)) == 0;
        ::close(fd);
        return all;
    }
    const mode_t bits = mode_t(mode) | (st.st_mode & (S_ISGID | S_ISVTX));
    // A mode that keeps the folder open is set before going in; one that shuts
    // it is set after its contents are done.
    const bool opensFolder = (mode & S_IRUSR) && (mode & S_IXUSR);
    if (opensFolder)
        all = ::chmod(self.constData(), bits) == 0;
    const int list = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool opened = false;
    for (const QByteArray &child : ZTreeWalk::childNames(list, &opened))
        all = applyAt(list, child.constData(), mode, false, goOn) && all;
    if (list >= 0)
        ::close(list);
    all = opened && all;
    if (!opensFolder)
        all = ::chmod(self.constData(), bits) == 0 && all;
    ::close(fd);
    return all;
}
