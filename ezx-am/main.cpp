/*
 * Keeps a console process listening on a socket for as long as that socket file exists, leaving
 * the requests themselves to ZAppManager. The socket name has to be settled before the manager is
 * built, because listening is checked right after. Both start-up failures print to stderr and
 * return 1 before the event loop runs.
 */
#include "QCopChannel.h"
#include "ZAppManager.h"
#include "ZUserSocket.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The openers started here are not to inherit it.
    QCopChannel::takeSocketFromEnvironment();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Application manager: opens the files asked for on the \"/AM/Launcher\" channel with xdg-open."));
    parser.addHelpOption();
    const QCommandLineOption print(QStringList{QStringLiteral("p"), QStringLiteral("print")},
                                   QStringLiteral("Print each request instead of opening the file."));
    parser.addOption(print);
    const QCommandLineOption socket(QStringList{QStringLiteral("s"), QStringLiteral("socket")},
                                    QStringLiteral("Listen on <path> (absolute) instead of the usual socket."),
                                    QStringLiteral("path"));
    parser.addOption(socket);
    parser.process(app);
    if (parser.isSet(socket))
        QCopChannel::setSocketName(parser.value(socket));
    if (QCopChannel::socketName().isEmpty()) {
        QTextStream(stderr) << "ezx-am: no socket to listen on: no folder of this user's own with mode 0700" << Qt::endl;
        return 1;
    }

    ZAppManager manager(parser.isSet(print));
    if (!manager.isListening()) {
        QTextStream(stderr) << "ezx-am: cannot listen on " << QCopChannel::socketName() << Qt::endl;
        return 1;
    }
    // Qt::endl flushes, so a reader on a pipe gets this line at once and not when a buffer fills.
    QTextStream(stdout) << "listening on " << QCopChannel::socketName() << Qt::endl;
    // Once its socket is removed (its folder gone at logout, say) nobody can reach it.
    const QString name = QCopChannel::socketName();
    // The folder is watched, not the socket, so the signal also comes when unrelated entries there
    // are added or removed. The handler therefore tests the socket file itself and quits just when
    // that test fails.
    QFileSystemWatcher folder({QFileInfo(name).path()});
    QObject::connect(&folder, &QFileSystemWatcher::directoryChanged, &app, [&app, name] {
        if (!ZUserSocket::isOwnSocketFile(name))
            app.quit();
    });
    return app.exec();
}
