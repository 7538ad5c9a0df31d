#pragma once

#include <QString>

// The one place where paths are cleaned, by their text alone (the disk is not
// asked): "//" and "/./" become "/", "x/.." goes away, a trailing "/" is
// dropped, and ".." above the root stays at the root. A relative path keeps
// the ".." it cannot resolve; the empty path stays empty.
class ZPath
{
public:
    static QString normalised(const QString &path);
    // The last component of the normalised path; empty for the root.
    static QString lastName(const QString &path);
};
