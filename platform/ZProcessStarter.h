#pragma once

#include <QByteArray>
#include <QList>

// Starts programs from byte arguments, exactly as given: a file name that is not
// valid UTF-8 reaches the program unchanged, and nothing passes through a shell.
// The program is a path (no search of PATH); arguments include argument zero.
// The started program inherits the environment and the working folder; its
// standard input reads /dev/null, its output goes where ours goes, and no other
// descriptor of ours reaches it.
class ZProcessStarter
{
public:
    // Starts the program as a process of its own that nobody waits for: it is the
    // child of a short-lived middle process that we collect at once, so it never
    // lingers as our zombie. True when the program image was executed.
    static bool startDetached(const QByteArray &program, const QList<QByteArray> &arguments);

    // Runs the program and waits until it ends. Its exit status, or -1 when it
    // could not be started or did not end normally.
    static int run(const QByteArray &program, const QList<QByteArray> &arguments);
};
