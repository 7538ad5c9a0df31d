#pragma once

#include <QString>

#include <functional>

class QObject;

// How the panel opens a file: native programs and "#!/bin/sh" scripts with
// execute permission start directly, everything else goes to the application
// manager; text files can be shown in an outside viewer. No path ever passes
// through a shell.
class ZFileOpener
{
public:
    enum Decision { NotOpened, Started, SentToManager };
    // Told, later and on context, that a file sent to be opened was not: the
    // application manager (ezx-am) found no opener, or there was neither a
    // manager nor an opener. opener names the program looked for.
    using Unopened = std::function<void(const QString &opener)>;

    // Decides by the first bytes; a file shorter than 9 bytes (or one that
    // cannot be read) opens nothing.
    static Decision launchApp(const QString &path, QObject *context = nullptr, const Unopened &unopened = {});
    // Starts path as a new process (argument zero is the path, nothing else),
    // neither waiting for it nor collecting it.
    static bool launchExecutableApp(const QString &path);
    // Asks the application manager on "/AM/Launcher" to open path. When none
    // listens, starts ezx-am (beside this program's folder, else on the PATH) on
    // the channel's socket and asks it; without one, hands path to xdg-open.
    // A manager that answers is heard out (see Unopened); one that does not
    // leaves the open to it, as the handset's does.
    static bool autoOpenApp(const QString &path, QObject *context = nullptr, const Unopened &unopened = {});
    // Runs viewer with path as its one argument and waits until it ends.
    static void viewFile(const QString &viewer, const QString &path);

    // head (the first 9 bytes, and the 10th when there is one) starts a 32-bit
    // little-endian System V ELF program, or is the interpreter line "#!/bin/sh".
    static bool isProgramHeader(const QByteArray &head);

private:
    static QString appManager();
};
