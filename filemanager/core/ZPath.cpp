/*
 * Cleans paths as text with a stack of components: a name is pushed, and ".." pops the name before
 * it.
 */
#include "ZPath.h"

#include <QStringList>

QString ZPath::normalised(const QString &path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QStringList parts;
    // With "a/../../b" the first ".." removes a and the second finds nothing, so it stays: "../b".
    // The absolute "/a/../../b" drops it and gives "/b".
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part != QLatin1String("..")) {
            parts.append(part);
        } else if (!parts.isEmpty() && parts.last() != QLatin1String("..")) {
            parts.removeLast();
        } else if (!absolute) {
            parts.append(part);
        }
    }
    const QString joined = parts.join(QLatin1Char('/'));
    if (absolute)
        return QLatin1Char('/') + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

QString ZPath::lastName(const QString &path)
{
    const QString clean = normalised(path);
    return clean == QLatin1String("/") ? QString() : clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
}
