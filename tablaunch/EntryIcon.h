#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class RES_ICON_Reader;

// The picture of a list entry from its "Icon%1" value:
//   "!name"  the platform icon name, replaced by the image file name (relative to
//            the working folder) when that loads; scaled to the icon size
//   "/path"  (per-tab-menu build only) an image file; scaled to the icon size
//   other    an image file relative to the program folder, at its own size
// A picture that cannot be loaded gives a null one. Sizes are kept to what a
// screen can show: the icon size within 1 to maxSize pixels, and a picture
// shown at its own size no larger than maxSize (its shape kept).
class EntryIcon
{
public:
    static constexpr int maxSize = 256;

    static int iconSize(int configured);

    // iconSize is asked only for the scaled kinds.
    static QPixmap resolve(const QString &value, const QString &programDir, const RES_ICON_Reader &reader,
                           const std::function<int()> &iconSize);
};
