/*
 * Reads the launcher's configuration values, carrying the file's bytes as one character each until
 * a caller picks their meaning. raw is the base of text, which decodes UTF-8, and of fileName,
 * which uses the file system's encoding. number asks ZConfig directly, and problem makes a read of
 * its own, apart from the opened object.
 */
#include "LauncherConfig.h"

#include "LauncherTexts.h"
#include "TabLaunchBuild.h"
#include "ZFileReader.h"

#include <QFile>
#include <QStringDecoder>

namespace {
// Looked up once, before main runs.
const auto utf8Codec = QStringConverter::encodingForName("UTF-8");
constexpr int numberDefault = 2;
}

LauncherConfig::LauncherConfig(const QString &programDir, bool flag)
    : m_config(path(programDir), flag, ZConfig::ByteChars, ZFileReader::LauncherLimit)
{
}

QString LauncherConfig::problem(const QString &programDir)
{
    QByteArray data;
    if (ZFileReader::read(path(programDir), ZFileReader::LauncherLimit, &data) != ZFileReader::Unreadable)
        return {};
    return LauncherTexts::text(IDS_CONFIG_NOT_READ).arg(QLatin1String(TabLaunchBuild::configFile));
}

QString LauncherConfig::path(const QString &programDir)
{
    return QStringLiteral("%1/%2").arg(programDir, QLatin1String(TabLaunchBuild::configFile));
}

QString LauncherConfig::raw(const QString &group, const QString &key) const
{
    return m_config.readEntry(group, key, QStringLiteral(""));
}

QString LauncherConfig::text(const QString &group, const QString &key) const
{
    return decode(raw(group, key));
}

QString LauncherConfig::fileName(const QString &group, const QString &key) const
{
    return QFile::decodeName(raw(group, key).toLatin1());
}

int LauncherConfig::number(const QString &group, const QString &key) const
{
    // A missing Tabs, Items or SysIconSize key therefore counts as 2, not 0.
    return m_config.readNumEntry(group, key, numberDefault);
}

QString LauncherConfig::decode(const QString &raw)
{
    // Stateless: a sequence cut short at the end shows as a replacement character
    // instead of waiting for bytes that never come.
    QStringDecoder decoder(utf8Codec.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    // A stored "é" arrives as the two characters U+00C3 and U+00A9; toLatin1 restores bytes C3 A9,
    // which decode to one letter.
    return decoder(raw.toLatin1());
}
