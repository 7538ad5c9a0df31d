#include "LauncherCommand.h"

#include "TabLaunchBuild.h"

#include <QApplication>
#include <QFile>

#include <cstdlib>

namespace {
// The program folder is a path, not part of the command: quoted, the shell takes
// it literally whatever characters the folder's name holds.
QByteArray shellQuoted(const QString &path)
{
    QByteArray bytes = QFile::encodeName(path);
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}
}

bool LauncherCommand::isQuit(const QString &command)
{
    return command == QLatin1String("quit");
}

QByteArray LauncherCommand::shellLine(const QString &command, const QString &programDir)
{
    if (TabLaunchBuild::navMenus && command.startsWith(QLatin1Char('!')))
        return command.mid(1).toLatin1();
    return shellQuoted(programDir) + '/' + command.toLatin1();
}

void LauncherCommand::run(const QString &command, const QString &programDir)
{
    if (isQuit(command)) {
        QApplication::quit();
        return;
    }
    const int status = std::system(shellLine(command, programDir).constData());
    Q_UNUSED(status);
}
