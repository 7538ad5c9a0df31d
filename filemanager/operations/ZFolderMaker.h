#pragma once

#include <QString>

// Creates one folder level: the parent and every folder on the way inside
// name must exist already.
class ZFolderMaker
{
public:
    static bool makedir(const QString &parent, const QString &name);
};
