#include "PlayerSettings.h"

#include "ZConfig.h"

#include <QStandardPaths>

QString PlayerSettings::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vantor");
}

PlayerSettings PlayerSettings::load()
{
    const ZConfig config(folder() + QStringLiteral("/vantor.cfg"));
    PlayerSettings s;
    const QString group = QStringLiteral("General");
    s.autoAdvance = config.readNumEntry(group, QStringLiteral("AutoAdvance"), 1) != 0;
    s.resume = config.readNumEntry(group, QStringLiteral("Resume"), 1) != 0;
    s.lang = config.readEntry(group, QStringLiteral("Lang"));
    return s;
}
