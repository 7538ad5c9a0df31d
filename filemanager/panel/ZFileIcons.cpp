/*
 * Picks the small picture for a panel entry and keeps it in a cache, so a file or resource is
 * loaded and scaled on its first request only. beginListing has to run before the rows of a
 * listing ask for pictures, because it stores the settings and the extension table that the
 * lookups read. getPixmap then sends a request to the custom pictures, the themed resources or the
 * program's own pictures, each with a cache of its own.
 */
#include "ZFileIcons.h"

#include "RES_ICON_Reader.h"
#include "ZConfig.h"
#include "ZPicture.h"
#include "ZUtils.h"

#include <QFileInfo>
#include <QImage>

namespace {
const QHash<QString, QString> &extensionTable()
{
    static const QHash<QString, QString> table = [] {
        const QList<QPair<const char *, QStringList>> groups = {
            {"fm_audio_small.k",
             {"mp3", "wav", "ogg", "mid", "amr", "wma", "ra", "flac", "mpc", "midi", "adif", "aac", "imy", "m4a", "awb",
              "ctg"}},
            {"fm_vid_small.k",
             {"mpeg", "qt", "mov", "mp4", "avi", "movie", "3gp", "mpeg4", "m4v", "mpg", "rm", "wmv", "vob", "flv",
              "divx", "asf", "mpe"}},
            {"fm_pic_small.k", {"jpeg", "jpg", "gif", "png", "bmp", "wbmp"}},
            {"fm_java_midlet_small.k", {"jar", "jad"}},
            {"notepad_small.k", {"txt"}},
            {"fm_bkmrk_small.k", {"url", "vbm", "html", "htm"}},
        };
        QHash<QString, QString> t;
        for (const auto &group : groups) {
            for (const QString &ext : group.second)
                t.insert(ext, QString::fromLatin1(group.first));
        }
        return t;
    }();
    return table;
}
}

void ZFileIcons::beginListing(const Settings &settings)
{
    m_settings = settings;
    m_custom.clear();
    // Custom pictures may have been edited since the last listing; the
    // program's own pictures stay.
    m_customPictures.clear();
    // With custom icons off, m_custom stays empty, so getFilePixmap finds no custom picture for
    // any extension.
    if (!settings.customIcons)
        return;
    const ZConfig config(settings.customIconConfig, true);
    const QMap<QString, QString> entries = config.getGroupEntriesKeyList(QStringLiteral("small"));
    // Ascending key order: of keys equal but for case, the first one wins.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString key = it.key().trimmed().toLower();
        if (!m_custom.contains(key))
            m_custom.insert(key, it.value().trimmed());
    }
}

QPixmap ZFileIcons::getPixmap(const QString &ownPicture, const QString &name, const QString &kind)
{
    // Only a name with a slash that exists on disk goes by the custom table; any other name is
    // looked up as a themed resource. An empty name falls through to ownPicture.
    if (m_settings.customIcons && kind != FolderKind && !name.isEmpty()) {
        if (name.contains(QLatin1Char('/')) && QFileInfo::exists(name))
            return getFilePixmap(name);
        return getResPixmap(name, ZUtils::GetExt(kind));
    }
    if (m_settings.customFolder && kind == FolderKind)
        return getResPixmap(name, QString());
    return picture(m_ownPictures, ownPicture);
}

QPixmap ZFileIcons::getFilePixmap(const QString &path)
{
    const QString ext = ZUtils::GetExt(path);
    if (ext.isEmpty())
        return QPixmap();
    const QString file = m_custom.value(ext.toLower());
    // The fallback goes into m_ownPictures, so it outlives the listing, unlike a custom picture.
    if (file.isEmpty())
        return picture(m_ownPictures, m_settings.programDir + QStringLiteral("img/file.png"));
    return picture(m_customPictures, file);
}

QPixmap ZFileIcons::getResPixmap(const QString &name, const QString &ext)
{
    QString resource = name;
    // An extension missing from the table falls back to name; "MP3" is lowered first and gives
    // fm_audio_small.k.
    if (!ext.isEmpty())
        resource = extensionTable().value(ext.toLower(), name);
    const auto it = m_themed.constFind(resource);
    if (it != m_themed.cend())
        return *it;
    const QPixmap pix = fitted(RES_ICON_Reader().getIcon(resource, true));
    // Stored even when the pixmap is null, so a failed lookup is not repeated for every row.
    m_themed.insert(resource, pix);
    return pix;
}

QPixmap ZFileIcons::picture(QHash<QString, QPixmap> &cache, const QString &file)
{
    const auto it = cache.constFind(file);
    if (it != cache.cend())
        return *it;
    const QPixmap pix = fitted(ZPicture::load(file));
    cache.insert(file, pix);
    return pix;
}

QPixmap ZFileIcons::fitted(const QPixmap &pixmap)
{
    // Smaller pictures are not enlarged, and a null pixmap (0 by 0) passes through. A 32x20
    // picture is squeezed to 16x16.
    if (pixmap.width() <= Size && pixmap.height() <= Size)
        return pixmap;
    return QPixmap::fromImage(
        pixmap.toImage().scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
