#include "ZRemover.h"

#include "ZFileName.h"
#include "ZTreeWalk.h"

#include <QDebug>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

}

bool ZRemover::DeleteFile(const QString &path)
{
    const QByteArray native = ZFileName::encode(path);
    struct stat lst;
    struct stat st;
    if (::lstat(native.constData(), &lst) != 0 || ::stat(native.constData(), &st) != 0)
        return false; // nothing there, or a dangling link
    if (S_ISREG(st.st_mode) || (S_ISLNK(lst.st_mode) && S_ISDIR(st.st_mode)))
        return ::unlink(native.constData()) == 0;
    if (!S_ISDIR(st.st_mode))
        return false;
    qDebug().noquote() << "Deleting directory " + path;
    removeTree(native);
    return !exists(native);
}

bool ZRemover::removeTree(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return true;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    bool all = true;
    for (const QByteArray &name : ZTreeWalk::childNames(path))
        all = removeTree(path + '/' + name) && all;
    return ::rmdir(path.constData()) == 0 && all;
}

bool ZRemover::removeCopied(const QList<ZTreeEntry> &entries)
{
    if (entries.isEmpty())
        return false;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->belowLink)
            continue; // goes with the link it was reached through
        if (it->link || it->kind != ZTreeEntry::Folder)
            ::unlink(it->path.constData());
        else
            ::rmdir(it->path.constData());
    }
    return !exists(entries.first().path);
}
