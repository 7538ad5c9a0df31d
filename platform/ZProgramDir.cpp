/*
 * Cuts a program's start path down to its folder.
 */
#include "ZProgramDir.h"

QString ZProgramDir::of(const QString &firstArgument)
{
    // Without a slash, -1 + 1 keeps zero characters.
    return firstArgument.left(firstArgument.lastIndexOf(QLatin1Char('/')) + 1);
}
