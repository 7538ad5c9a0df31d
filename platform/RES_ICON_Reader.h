#pragma once

#include <QPixmap>
#include <QString>

// The handset's themed-icon reader. Resource names of the handset's theme
// ("fm_folder_small.k", ...) map to freedesktop icon-theme names, with the
// style's standard icons where the theme has none; an unknown name gives an
// empty picture.
class RES_ICON_Reader
{
public:
    static constexpr int DefaultSize = 32;

    RES_ICON_Reader() = default;

    // The boolean only meant something to the handset's theme cache.
    QPixmap getIcon(const QString &name, bool cached = true, int size = DefaultSize) const;
};
