/*
 * Finds a name in a fixed table, then tries the picture sources in turn, each only while the icon
 * is still null. The table is built once and shared by every reader. The reader keeps no state of
 * its own, so each call for a known name goes through the sources again.
 */
#include "RES_ICON_Reader.h"

#include "ZPicture.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QStyle>

namespace {
struct ThemeIcon
{
    const char *freedesktop;
    QStyle::StandardPixmap fallback;
};

const QHash<QString, ThemeIcon> &themeIcons()
{
    static const QHash<QString, ThemeIcon> icons = {
        {QStringLiteral("fm_folder_small.k"), {"folder", QStyle::SP_DirIcon}},
        {QStringLiteral("gen_back_to_arrw_small.k"), {"go-up", QStyle::SP_FileDialogToParent}},
        {QStringLiteral("fm_invis_link_small.k"), {"inode-symlink", QStyle::SP_FileLinkIcon}},
        {QStringLiteral("fm_audio_small.k"), {"audio-x-generic", QStyle::SP_MediaVolume}},
        {QStringLiteral("fm_vid_small.k"), {"video-x-generic", QStyle::SP_MediaPlay}},
        {QStringLiteral("fm_pic_small.k"), {"image-x-generic", QStyle::SP_FileIcon}},
        {QStringLiteral("fm_java_midlet_small.k"), {"application-x-java-archive", QStyle::SP_FileIcon}},
        {QStringLiteral("notepad_small.k"), {"text-x-generic", QStyle::SP_FileIcon}},
        {QStringLiteral("fm_bkmrk_small.k"), {"text-html", QStyle::SP_FileIcon}},
        {QStringLiteral("fm_file_small.k"), {"text-x-generic", QStyle::SP_FileIcon}},
        {QStringLiteral("fm_exec_small.k"), {"application-x-executable", QStyle::SP_FileIcon}},
        {QStringLiteral("fm_memory_card_small.k"), {"media-flash", QStyle::SP_DriveFDIcon}},
        {QStringLiteral("fm_phone_mem_small.k"), {"phone", QStyle::SP_DriveHDIcon}},
    };
    return icons;
}


// A program started as /opt/fm/run that asks for "fm_pic_small.k" looks for
// /opt/fm/img/theme/fm_pic_small.png. With no slash in the first word, lastIndexOf gives -1 and
// the folder is empty, so the path is relative to the current directory.
QString ownPicture(const QString &name)
{
    const QString first = QCoreApplication::arguments().value(0);
    const QString folder = first.left(first.lastIndexOf(QLatin1Char('/')) + 1);
    QString base = name;
    // Two characters can be cut unchecked because getIcon() passes only names found in the table,
    // which all end in ".k".
    base.chop(2); // ".k"
    const QString path = folder + QStringLiteral("img/theme/") + base + QStringLiteral(".png");
    return QFile::exists(path) ? path : QString();
}
}

QPixmap RES_ICON_Reader::getIcon(const QString &name, bool cached, int size) const
{
    Q_UNUSED(cached);
    const auto it = themeIcons().constFind(name);
    if (it == themeIcons().cend())
        return QPixmap();
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(it->freedesktop));
    if (icon.isNull())
        icon = QIcon(ZPicture::load(ownPicture(name)));
    // The style needs a QApplication; without one the icon stays null and so does the pixmap
    // returned.
    if (icon.isNull() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        icon = QApplication::style()->standardIcon(it->fallback);
    return icon.pixmap(size, size);
}
