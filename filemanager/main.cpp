#include "Orvane.h"
#include "ZApplication.h"
#include "ZUtils.h"
#include "app.h"

#include <QFile>

int main(int argc, char **argv)
{
    app = new ZApplication(argc, argv, 1);
    zUtils = new ZUtils();

    // Nothing writes this file any more; an old one is only clutter.
    const QString logFile = QStringLiteral("%1/log.txt").arg(zUtils->programDir);
    if (QFile::exists(logFile))
        QFile::remove(logFile);

    const QString settingsFile = zUtils->programDir + QStringLiteral("/") + QStringLiteral("Selvant.cfg");
    zUtils->LoadSettings(settingsFile);
    zUtils->LoadLang(zUtils->programDir + QStringLiteral("/") + zUtils->Lang);

    auto *window = new Orvane(nullptr, nullptr, 0);

    const int result = app->exec();

    zUtils->SaveSettings(settingsFile);
    delete zUtils;
    zUtils = nullptr;
    delete window;
    delete app;
    app = nullptr;
    return result;
}
