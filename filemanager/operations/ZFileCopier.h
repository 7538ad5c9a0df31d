#pragma once

#include "ZPlace.h"

class ZAtomicFile;
class ZFileId;

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

// Copies one regular file through ZAtomicFile: the copy is written as a new
// file in the target's folder and put in the target's place only when it is
// complete, so a failed copy leaves no partial file and an existing target
// keeps its old contents (in a folder nobody sees yet, the file is written at
// its name and removed if the copy fails). Nothing but a regular file is ever
// opened for reading (a FIFO would wait for a writer for good), and an
// existing target the user could not open for writing (read-only, another
// user's) is refused as a failed open would be; a link at the target is
// replaced as an entry, never written through. A new file is not synced on
// its own: whoever deletes a source after copying it syncs the target's file
// system first.
class ZFileCopier
{
public:
    enum Result {
        Copied,
        Failed,
        SameFile,
        Stopped,
        Changed // the source was written while it was read, twice: no copy is kept
    };

    static constexpr qint64 BlockSize = 1024;
    // Blocks moved with one call (by the kernel where it can, else read and
    // written through a buffer); the progress still moves per block.
    static constexpr qint64 BlocksPerChunk = 128;
    // From this size on, the target's blocks are reserved before the copy.
    static constexpr qint64 ReserveFrom = 1 << 20;

    // Told the percentage of every 1024-byte block before it is counted, and
    // asked after every chunk whether to go on: false abandons the file and
    // leaves no target.
    struct Progress
    {
        std::function<void(int percent)> step;
        std::function<bool()> goOn;
    };
    enum Modes {
        NewModes,  // a new file: the source's permission bits less the umask (as cp)
        KeepModes  // the source's owner and group where they may be given, its
                   // permission bits (set-ID only with the owner kept) and
                   // modification time (as mv)
    };

    enum Target {
        AnyTarget,   // whatever is at the destination is looked at first
        InNewFolder, // the caller made the folder: nothing is there to compare with or to keep
        InUnseenFolder // the same, and nobody looks into the folder until the caller names it
    };

    // A source whose size, modification or change time differ once it was
    // read is copied once more, and is Changed (no target) when that happens
    // again. Holes of a sparse source stay holes.
    // sourceState is the state of the source file when it was opened, for a move
    // to check that it is still the same before it deletes it.
    // Both may be named relative to open folders.
    // With KeepModes the target also gets the source's access lists and user.*
    // attributes; *attributesLost tells that the target could not hold them
    // all. A new file never gets wider bits than the source's access list gave.
    // walked, where the caller has just found the source to be a regular file
    // (not a link), is its identity: the file is not looked at again before it
    // is opened, what is opened must be that file, and a link at its name
    // since is not followed.
    static Result copy(const ZPlace &source, const ZPlace &destination, const Progress &progress = {},
                       Modes modes = NewModes, struct stat *sourceState = nullptr, Target target = AnyTarget,
                       bool *attributesLost = nullptr, const ZFileId *walked = nullptr);

    // The handset's form: true when the file was copied.
    static bool CopyFile(const QString &source, const QString &destination, const Progress &progress = {});

private:
    static Result copyOnce(const ZPlace &source, const ZPlace &destination, const Progress &progress, Modes modes,
                           struct stat *sourceState, Target target, bool *attributesLost, const ZFileId *walked,
                           bool follow);
    static Result moveBytes(int in, ZAtomicFile &out, const struct stat &st, const Progress &progress);
};
