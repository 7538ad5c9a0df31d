#include "EntryIcon.h"

#include "RES_ICON_Reader.h"
#include "TabLaunchBuild.h"
#include "ZPicture.h"

#include <QImage>

namespace {
QPixmap scaled(const QPixmap &picture, int size)
{
    if (picture.isNull() || size <= 0)
        return QPixmap();
    return QPixmap::fromImage(picture.toImage().scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
}

QPixmap EntryIcon::resolve(const QString &value, const QString &programDir, const RES_ICON_Reader &reader,
                           const std::function<int()> &iconSize)
{
    QPixmap picture;
    if (value.startsWith(QLatin1Char('!'))) {
        const QString name = value.mid(1);
        picture = reader.getIcon(name, false);
        ZPicture::load(picture, name);
        return scaled(picture, iconSize());
    }
    if (TabLaunchBuild::navMenus && value.startsWith(QLatin1Char('/'))) {
        return scaled(ZPicture::load(value), iconSize());
    }
    return ZPicture::load(programDir + QLatin1Char('/') + value);
}
