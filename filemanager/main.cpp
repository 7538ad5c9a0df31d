#include "Orvane.h"
#include "ZApplication.h"
#include "ZSingleInstance.h"
#include "ZUtils.h"
#include "app.h"

#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    app = new ZApplication(argc, argv, 1);
    zUtils = new ZUtils();

    // A second start on the same program folder only brings the running window
    // to the front: the running instance keeps (and at its end saves) the settings.
    auto *instance = new ZSingleInstance(zUtils->programDir, app);
    if (!instance->isFirst()) {
        if (!instance->raisedRunning())
            QTextStream(stderr) << "orvane: already running on " << zUtils->programDir << ", but it does not answer"
                                << Qt::endl;
        const int result = instance->raisedRunning() ? 0 : 1;
        delete zUtils;
        zUtils = nullptr;
        delete app;
        app = nullptr;
        return result;
    }
    QObject::connect(instance, &ZSingleInstance::raiseRequested, app, &ZApplication::signalRaise);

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
