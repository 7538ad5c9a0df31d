#include "QCopChannel.h"
#include "ZAppManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Application manager: opens the files asked for on the \"/AM/Launcher\" channel with xdg-open."));
    parser.addHelpOption();
    const QCommandLineOption print(QStringList{QStringLiteral("p"), QStringLiteral("print")},
                                   QStringLiteral("Print each request instead of opening the file."));
    parser.addOption(print);
    parser.process(app);

    ZAppManager manager(parser.isSet(print));
    if (!manager.isListening()) {
        QTextStream(stderr) << "ezx-am: cannot listen on " << QCopChannel::socketName() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "listening on " << QCopChannel::socketName() << Qt::endl;
    return app.exec();
}
