/*
 * Chooses how to load a list entry's picture by the first character of its configured value, then
 * bounds its size. The two marked kinds go through scaled, which forces a square of the configured
 * side, while a plain file name goes through atMost, which only ever shrinks. A null picture skips
 * the scaling in both.
 */
#include "EntryIcon.h"

#include "RES_ICON_Reader.h"
#include "TabLaunchBuild.h"
#include "ZPicture.h"

#include <QImage>

namespace {
QPixmap scaled(const QPixmap &picture, int size)
{
    if (picture.isNull())
        return QPixmap();
    const int side = EntryIcon::iconSize(size);
    return QPixmap::fromImage(picture.toImage().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPixmap atMost(const QPixmap &picture)
{
    if (picture.width() <= EntryIcon::maxSize && picture.height() <= EntryIcon::maxSize)
        return picture;
    return QPixmap::fromImage(picture.toImage().scaled(EntryIcon::maxSize, EntryIcon::maxSize, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
}
}

int EntryIcon::iconSize(int configured)
{
    // A configured 0 or -5 becomes 1 and 1000 becomes 256, so scaling never gets an empty side.
    return qBound(1, configured, maxSize);
}

QPixmap EntryIcon::resolve(const QString &value, const QString &programDir, const RES_ICON_Reader &reader,
                           const std::function<int()> &iconSize)
{
    QPixmap picture;
    if (value.startsWith(QLatin1Char('!'))) {
        const QString name = value.mid(1);
        picture = reader.getIcon(name, false);
        if (!name.isEmpty())
            ZPicture::load(picture, name);
        return scaled(picture, iconSize());
    }
    if (TabLaunchBuild::navMenus && value.startsWith(QLatin1Char('/'))) {
        return scaled(ZPicture::load(value), iconSize());
    }
    return atMost(ZPicture::load(programDir + QLatin1Char('/') + value));
}
