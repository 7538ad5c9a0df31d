#pragma once

#include <QByteArray>
#include <QString>

// Runs a configured command through the shell: "quit" ends the launcher instead;
// in the per-tab-menu build a leading "!" runs the rest as it is; any other
// command is taken relative to the program folder.
class LauncherCommand
{
public:
    // How long a stopped command has between SIGTERM and SIGKILL.
    static constexpr int stopGraceMs = 2000;

    static bool isQuit(const QString &command);

    // The line for the shell (command is the value as stored, one character per byte).
    static QByteArray shellLine(const QString &command, const QString &programDir);

    // Returns when the shell has finished; the shell's status is of no interest.
    // Meanwhile the window repaints, but key presses, clicks and other input are
    // dropped, so nothing typed during a command runs after it; only the right
    // soft key (Escape) offers to stop the command (shownAs names it): SIGTERM to
    // its process group, SIGKILL after stopGraceMs. SIGTERM, SIGHUP or SIGINT to
    // the launcher, or the loss of its display, ends the command the same way
    // before the launcher ends. Returns what went wrong for the user to read
    // (a command the system cannot start, one too long for execve), or nothing.
    static QString run(const QString &command, const QString &programDir, const QString &shownAs = QString());
};
