// The reference of the start-up benchmark: the smallest Qt 6 program that shows
// a window of the handset's size with one line of text (the text stack, fonts
// included, is a cost every program with text pays), with the same first-frame
// report as the programs.
#include "ZFrameProbe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ZFrameProbe::startFromEnvironment(&app);
    QLabel window(QStringLiteral("Hello"));
    window.resize(240, 320);
    window.show();
    return app.exec();
}
