// vantor: a keypad front-end for MPlayer in slave mode.

#include "MediaFilePicker.h"
#include "MyZDialog.h"
#include "PlayerOptions.h"
#include "PlayerProcess.h"
#include "QuitSignals.h"
#include "ZApplication.h"

#include <QPointer>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, 1);

    PlayerOptions options;
    if (!options.parse(argc, argv)) {
        std::fputs(PlayerOptions::usage, stderr);
        return 255;
    }
    options.makePlayerPathsAbsolute();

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

    // From the first power-tool line on, a signal ends the program through the
    // quit sequence, so the second line runs too and no player is left behind.
    auto *quitSignals = new QuitSignals(app);
    QPointer<MyZDialog> window = new MyZDialog;
    QObject::connect(quitSignals, &QuitSignals::received, window, &MyZDialog::endSession);
    app->showMainWidget(window);

    auto *player = new PlayerProcess(app);
    window->setPlayer(player);
    QObject::connect(player, &PlayerProcess::output, window, &MyZDialog::playerOutput);
    QObject::connect(player, &PlayerProcess::ended, window, &MyZDialog::playerEnded);
    if (!player->start(options.playerPath, args, options.playerHome)) {
        std::perror("vantor: pipe");
        delete window;
        delete app;
        return 1;
    }
    app->exec();

    delete window;
    const int caught = quitSignals->caught();
    delete app;
    if (caught != 0) {
        // Ended the way the signal would have ended it, so the parent can tell.
        std::fflush(nullptr);
        signal(caught, SIG_DFL);
        raise(caught);
    }
    return 0;
}
