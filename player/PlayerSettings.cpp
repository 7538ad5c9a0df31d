/*
 * Reads the settings file into a PlayerSettings value and writes back one key, the sort order.
 * Both directions build the path from folder() and share the same group and key names, so what is
 * saved is what load finds.
 */
#include "PlayerSettings.h"

#include "ZConfig.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString General = QStringLiteral("General");
const QString SortOrderKey = QStringLiteral("SortOrder");

QString file()
{
    return PlayerSettings::folder() + QStringLiteral("/vantor.cfg");
}
}

QString PlayerSettings::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vantor");
}

PlayerSettings PlayerSettings::load()
{
    const ZConfig config(file());
    PlayerSettings s;
    s.autoAdvance = config.readNumEntry(General, QStringLiteral("AutoAdvance"), 1) != 0;
    s.resume = config.readNumEntry(General, QStringLiteral("Resume"), 1) != 0;
    s.lang = config.readEntry(General, QStringLiteral("Lang"));
    s.sortOrder = ZSortOrder::fromSetting(config.readEntry(General, SortOrderKey));
    return s;
}

bool PlayerSettings::saveSortOrder(ZSortOrder order)
{
    if (!QDir().mkpath(folder()))
        return false;
    ZConfig config(file());
    // A failed writeEntry skips the flush, and either failure makes the result false.
    return config.writeEntry(General, SortOrderKey, order.setting()) && config.flush();
}
