#include "ZFolderMaker.h"

#include <QDir>

bool ZFolderMaker::makedir(const QString &parent, const QString &name)
{
    if (parent.isEmpty() || name.isEmpty())
        return false;
    QString relative = name;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (relative.isEmpty())
        return false;
    const QDir dir(parent);
    return dir.exists() && dir.mkdir(relative);
}
