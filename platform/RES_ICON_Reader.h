#pragma once

#include <QPixmap>
#include <QString>

// The handset's themed-icon reader. Resource names of the handset's theme
// ("fm_folder_small.k", ...) map to freedesktop icon-theme names; where the
// desktop's theme has none, a program's own picture of that name is used
// (img/theme/<name without ".k">.png in its program folder, the folder of its
// first command-line word), else the style's standard icon. An unknown name
// gives an empty picture.
class RES_ICON_Reader
{
public:
    static constexpr int DefaultSize = 32;

    RES_ICON_Reader() = default;

    // The boolean only meant something to the handset's theme cache.
    QPixmap getIcon(const QString &name, bool cached = true, int size = DefaultSize) const;
};
