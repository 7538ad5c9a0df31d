#include "ZFSPropsDialog.h"

#include "ZDetailItem.h"
#include "ZUtils.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <sys/statfs.h>

ZFSPropsDialog::ZFSPropsDialog()
    : ZDetailDialog(zUtils->msg(IDS_FS))
{
    addHeader(zUtils->msg(IDS_FILESYSTEMS));
    addSeparator();
    QStringList devices, mountPoints, types;
    getFileSystems(&devices, &mountPoints, &types);
    for (int i = 0; i < devices.size(); ++i) {
        addRow(ZDetailItem::Structured, zUtils->msg(IDS_FileSystem), devices.at(i));
        addRow(ZDetailItem::Structured, zUtils->msg(IDS_FileSystemMount), mountPoints.at(i));
        addRow(ZDetailItem::Value, zUtils->msg(IDS_FileSystemType), types.at(i));
        struct statfs fs;
        if (::statfs(QFile::encodeName(mountPoints.at(i)).constData(), &fs) == 0) {
            const qint64 block = qint64(fs.f_bsize);
            addRow(ZDetailItem::Value, zUtils->msg(IDS_FileSystemSize), sizeText(qint64(fs.f_blocks) * block));
            addRow(ZDetailItem::Value, zUtils->msg(IDS_FileSystemFree), sizeText(qint64(fs.f_bavail) * block));
        }
        addSeparator();
    }
}

void ZFSPropsDialog::getFileSystems(QStringList *devices, QStringList *mountPoints, QStringList *types)
{
    readMounts(QStringLiteral("/proc/mounts"), devices, mountPoints, types);
}

void ZFSPropsDialog::readMounts(const QString &path, QStringList *devices, QStringList *mountPoints,
                                QStringList *types)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Files of /proc report no size, so read until a line comes back empty.
    for (QByteArray raw = file.readLine(); !raw.isEmpty(); raw = file.readLine()) {
        const QString line = QString::fromUtf8(raw);
        if (!line.contains(QLatin1String("/dev/")))
            continue;
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        devices->append(fields.at(0));
        mountPoints->append(fields.at(1));
        types->append(fields.at(2));
    }
}

QString ZFSPropsDialog::sizeText(qint64 bytes)
{
    const bool kilo = bytes / 1048576 == 0;
    char text[64];
    std::snprintf(text, sizeof text, kilo ? "%.2f Kb" : "%.2f Mb", double(bytes) / (kilo ? 1024.0 : 1048576.0));
    return QString::fromLatin1(text);
}
