#include "ZApplication.h"
#include "ZKbMainWidget.h"
#include "ZSoftKey.h"

int main(int argc, char **argv)
{
    ZApplication app(argc, argv, 1);
    ZKbMainWidget window(3, nullptr, "ZMainWidget");
    window.setMainWidgetTitle(QStringLiteral("Orvane"));
    ZSoftKey *keys = window.getSoftKey(true);
    keys->setText(ZSoftKey::RIGHT, QStringLiteral("Exit"));
    keys->setClickedSlot(ZSoftKey::RIGHT, &app, &QCoreApplication::quit);
    app.showMainWidget(&window);
    return app.exec();
}
