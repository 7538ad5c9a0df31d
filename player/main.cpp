// vantor: a keypad front-end for MPlayer in slave mode.

#include "MediaFilePicker.h"
#include "MyZDialog.h"
#include "PlayerOptions.h"
#include "PlayerProcess.h"
#include "ZApplication.h"

#include <QPointer>

#include <cstdio>

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, 1);

    PlayerOptions options;
    if (!options.parse(argc, argv)) {
        std::fputs(PlayerOptions::usage, stderr);
        return 255;
    }

    QByteArray chosenFile;
    if (!options.startFolder.isNull()) {
        chosenFile = pickMediaFile(options.startFolder.constData());
        if (chosenFile.isEmpty()) {
            app->quit();
            delete app;
            return 0;
        }
    }
    const QList<QByteArray> args = options.playerArguments(chosenFile);

    QPointer<MyZDialog> window = new MyZDialog;
    app->showMainWidget(window);

    if (!PlayerProcess::start(options.playerPath, args, options.playerHome)) {
        std::perror("vantor: pipe");
        delete window;
        delete app;
        return 1;
    }
    app->exec();

    delete window;
    delete app;
    return 0;
}
