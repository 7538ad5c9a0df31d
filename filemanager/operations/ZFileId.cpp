#include "ZFileId.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

ZFileId ZFileId::of(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return {};
    return ZFileId(st.st_dev, st.st_ino);
}

bool ZFileId::isWithin(const QByteArray &folder, const QByteArray &top)
{
    const ZFileId topId = of(top);
    if (!topId.isValid())
        return false;
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        return false;
    // Walk up the real path of folder, comparing every ancestor by identity, so
    // that links and bind mounts on either side cannot hide the nesting.
    QByteArray at(resolved);
    for (;;) {
        if (of(at) == topId)
            return true;
        const int slash = at.lastIndexOf('/');
        if (slash <= 0)
            return at != "/" && of("/") == topId;
        at.truncate(slash);
    }
}
