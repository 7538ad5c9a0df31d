#include "ZModeSetter.h"

#include "ZFileName.h"
#include "ZTreeWalk.h"

#include <sys/stat.h>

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

bool ZModeSetter::apply(const QString &path, int pickerValue)
{
    const int mode = modeFromPicker(pickerValue);
    if (mode < 0)
        return false;
    const QByteArray native = ZFileName::encode(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::chmod(native.constData(), mode_t(mode)) == 0;
    return applyTree(native, unsigned(mode));
}

bool ZModeSetter::applyTree(const QByteArray &path, unsigned mode)
{
    // A mode that keeps the folder open is set before going in; one that shuts
    // it is set after its contents are done.
    const bool opensFolder = (mode & S_IRUSR) && (mode & S_IXUSR);
    bool all = true;
    if (opensFolder)
        all = ::chmod(path.constData(), mode) == 0;
    bool opened = false;
    for (const QByteArray &name : ZTreeWalk::childNames(path, &opened)) {
        const QByteArray child = path + '/' + name;
        struct stat st;
        if (::lstat(child.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        all = (S_ISDIR(st.st_mode) ? applyTree(child, mode) : ::chmod(child.constData(), mode) == 0) && all;
    }
    all = opened && all;
    if (!opensFolder)
        all = ::chmod(path.constData(), mode) == 0 && all;
    return all;
}
