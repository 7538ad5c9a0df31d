#pragma once

#include <QString>

// The program folder, where a program finds its files: the folder of the path
// it was started by (its first command-line word).
class ZProgramDir
{
public:
    // firstArgument up to and including its last "/"; empty for a bare name
    // (a program started through PATH), which callers resolve as they need.
    static QString of(const QString &firstArgument);
};
