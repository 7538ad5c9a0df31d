#pragma once

#include <QString>

// Where this build's programs and helper programs are, and the source tree,
// read at run time from suite-paths.txt in the build folder (the nearest
// folder above the running binary that holds one). Compiled in, these paths
// would make every object file name the clone it was built in, and a clone at
// another path would share none of them through the compiler cache.
class SuitePaths
{
public:
    // The source tree, followed by rel ("/..." or empty).
    static QString source(const QString &rel = QString());
    // The build's folder of program folders (programs/), followed by rel.
    static QString programs(const QString &rel = QString());
    // A file the build made, by its name in suite-paths.txt: a helper
    // program by its target name (recording_player, tonewav, ...), or keymap.
    static QString built(const QString &name);
};
