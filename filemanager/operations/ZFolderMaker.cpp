/*
 * Builds a folder path from a parent and a typed name, reporting every failure as plain false.
 */
#include "ZFolderMaker.h"

#include "ZFileName.h"

#include <sys/stat.h>

bool ZFolderMaker::makedir(const QString &parent, const QString &name)
{
    if (parent.isEmpty() || name.isEmpty())
        return false;
    // "//a" under /x makes /x/a; "//" alone fails.
    QString relative = name;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (relative.isEmpty())
        return false;
    return ZFileName::isFolder(parent) && ::mkdir(ZFileName::encode(parent + QLatin1Char('/') + relative).constData(), 0777) == 0;
}
