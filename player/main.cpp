// vantor: a keypad front-end for MPlayer in slave mode.

#include "DiagnosticOutput.h"
#include "MediaFilePicker.h"
#include "MyZDialog.h"
#include "PlayerOptions.h"
#include "PlayerProcess.h"
#include "PlayerSettings.h"
#include "QuitSignals.h"
#include "ResumePositions.h"
#include "VantorTexts.h"
#include "ZApplication.h"
#include "ZProgramDir.h"

#include <QPointer>

#include <csignal>
#include <cstdio>

namespace {
// What the front-end adds to the player's arguments: the -identify lines the
// status display reads, and on X the picture inside the window, with MPlayer's
// own keys off so that the keypad only reaches it through the window, scaled
// to that window (-zoom, for the x11 output; the others scale anyway).
QList<QByteArray> frontEndArguments(const MyZDialog &window)
{
    QList<QByteArray> args{"-identify"};
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        args << "-wid" << QByteArray::number(quint64(window.videoWindow())) << "-zoom" << "-input"
             << "nodefault-bindings:conf=/dev/null";
    return args;
}
}

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, 1);

    PlayerOptions options;
    if (!options.parse(argc, argv)) {
        std::fputs(PlayerOptions::usage, stderr);
        return 255;
    }
    options.makePlayerPathsAbsolute();
    PlayerSettings settings = PlayerSettings::load();
    // Started by a bare name (through PATH), the program folder is the binary's.
    QString programDir = ZProgramDir::of(QString::fromLocal8Bit(argv[0]));
    if (programDir.isEmpty())
        programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    VantorTexts::load(programDir, settings.lang);

    QByteArray chosenFile;
    if (!options.startFolder.isNull()) {
        chosenFile = pickMediaFile(options.startFolder.constData(), &settings.sortOrder);
        if (chosenFile.isEmpty()) {
            app->quit();
            delete app;
            return 0;
        }
    }

    // From the first power-tool line on, a signal ends the program through the
    // quit sequence, so the second line runs too and no player is left behind.
    auto *quitSignals = new QuitSignals(app);
    QPointer<MyZDialog> window = new MyZDialog;
    QObject::connect(quitSignals, &QuitSignals::received, window, &MyZDialog::endSession);
    window->setMenuOffered(options.offersMenu());
    app->showMainWidget(window);

    const QList<QByteArray> frontEnd = frontEndArguments(*window);
    auto start = [&](const QByteArray &file, double startAt) {
        auto *player = new PlayerProcess(app);
        window->setPlayer(player);
        QObject::connect(player, &PlayerProcess::output, window, &MyZDialog::playerOutput);
        QObject::connect(player, &PlayerProcess::errorOutput, window, &MyZDialog::playerErrorOutput);
        QObject::connect(player, &PlayerProcess::ended, window, &MyZDialog::playerEnded);
        if (player->start(options.playerPath, options.playerArguments(file, frontEnd, startAt), options.playerHome))
            return true;
        std::perror("vantor: pipe");
        return false;
    };
    const bool started = chosenFile.isEmpty()
        ? start(chosenFile, -1)
        : window->playFolder(chosenFile, start, settings, ResumePositions(ResumePositions::defaultPath()));
    if (!started) {
        delete window;
        delete app;
        return 1;
    }
    app->exec();

    delete window;
    DiagnosticOutput::reportDropped();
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
