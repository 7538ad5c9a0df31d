#pragma once

#include <QByteArray>
#include <QString>

class ZProgressDlg;

// Copies one regular file. The copy is written under a temporary name in the
// target's folder and renamed over the target only when it is complete, so a
// failed copy leaves no partial file and an existing target keeps its old
// contents. The progress moves per 1024-byte block, and pending events are
// processed while the file is copied so the progress box stays alive.
class ZFileCopier
{
public:
    enum Result { Copied, Failed, SameFile };

    static constexpr qint64 BlockSize = 1024;
    // Blocks moved with one call (by the kernel where it can, else read and
    // written through a buffer); the progress still moves per block.
    static constexpr qint64 BlocksPerChunk = 128;

    static Result copy(const QByteArray &source, const QByteArray &destination, ZProgressDlg *progress);

    // The handset's form: true when the file was copied.
    static bool CopyFile(const QString &source, const QString &destination, ZProgressDlg *progress);
};
