// The reference of the start-up benchmark: a plain Qt 6 window of the handset's
// size, with the same first-frame report as the programs.
#include "ZFrameProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ZFrameProbe::startFromEnvironment(&app);
    QWidget window;
    window.resize(240, 320);
    window.show();
    return app.exec();
}
