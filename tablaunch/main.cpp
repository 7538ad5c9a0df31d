/*
 * Runs the launcher's event loop, then deletes the window before its application object.
 */
#include "ZApplication.h"
#include "ZGui.h"

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, 1);
    auto *gui = new ZGui(QString::fromLocal8Bit(argv[0]));
    const int result = app->exec();
    delete gui;
    delete app;
    return result;
}
