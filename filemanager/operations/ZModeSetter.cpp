#include "ZModeSetter.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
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
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    static const struct { QFile::Permission flag; int weight; } bits[] = {
        {QFile::ReadOwner, 400}, {QFile::WriteOwner, 200}, {QFile::ExeOwner, 100},
        {QFile::ReadGroup, 40}, {QFile::WriteGroup, 20}, {QFile::ExeGroup, 10},
        {QFile::ReadOther, 4}, {QFile::WriteOther, 2}, {QFile::ExeOther, 1},
    };
    int value = 0;
    for (const auto &bit : bits) {
        if (info.permission(bit.flag))
            value += bit.weight;
    }
    return value;
}

bool ZModeSetter::apply(const QString &path, int pickerValue)
{
    const int mode = modeFromPicker(pickerValue);
    if (mode < 0)
        return false;
    const QByteArray native = QFile::encodeName(path);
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
    if (DIR *dir = ::opendir(path.constData())) {
        QList<QByteArray> names;
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(dir);
        for (const QByteArray &name : std::as_const(names)) {
            const QByteArray child = path + '/' + name;
            struct stat st;
            if (::lstat(child.constData(), &st) != 0 || S_ISLNK(st.st_mode))
                continue;
            all = (S_ISDIR(st.st_mode) ? applyTree(child, mode) : ::chmod(child.constData(), mode) == 0) && all;
        }
    } else {
        all = false;
    }
    if (!opensFolder)
        all = ::chmod(path.constData(), mode) == 0 && all;
    return all;
}
