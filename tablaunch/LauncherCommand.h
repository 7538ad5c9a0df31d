#pragma once

#include <QByteArray>
#include <QString>

// Runs a configured command through the shell: "quit" ends the launcher instead;
// in the per-tab-menu build a leading "!" runs the rest as it is; any other
// command is taken relative to the program folder.
class LauncherCommand
{
public:
    static bool isQuit(const QString &command);

    // The line for the shell (command is the value as stored, one character per byte).
    static QByteArray shellLine(const QString &command, const QString &programDir);

    // Returns when the shell has finished; the shell's status is of no interest.
    // Meanwhile the window repaints, but key presses, clicks and other input are
    // dropped, so nothing typed during a command runs after it.
    static void run(const QString &command, const QString &programDir);
};
