/*
 * Reads a table of mounts into three parallel lists and shows one block of rows for each mount,
 * closed by a separator. The table supplies device, mount point and type, while the sizes are
 * asked from the file system when the dialog is built. Index i means the same mount in all three
 * lists, so they must grow together.
 */
#include "ZFSPropsDialog.h"

#include "ZDetailItem.h"
#include "ZUtils.h"

#include <QFile>

#include <cstdio>
#include <sys/statfs.h>

ZFSPropsDialog::ZFSPropsDialog(const QString &mountsTable)
    : ZDetailDialog(zUtils->msg(IDS_FS))
{
    addHeader(zUtils->msg(IDS_FILESYSTEMS));
    addSeparator();
    QStringList devices, mountPoints, types;
    readMounts(mountsTable, &devices, &mountPoints, &types);
    for (int i = 0; i < devices.size(); ++i) {
        addRow(ZDetailItem::Structured, zUtils->msg(IDS_FileSystem), devices.at(i));
        addRow(ZDetailItem::Structured, zUtils->msg(IDS_FileSystemMount), mountPoints.at(i));
        addRow(ZDetailItem::Value, zUtils->msg(IDS_FileSystemType), types.at(i));
        struct statfs fs;
        // A mount point that cannot be queried keeps its first three rows and just lacks the
        // sizes.
        if (::statfs(QFile::encodeName(mountPoints.at(i)).constData(), &fs) == 0) {
            const qint64 block = qint64(fs.f_bsize);
            addRow(ZDetailItem::Value, zUtils->msg(IDS_FileSystemSize), sizeText(qint64(fs.f_blocks) * block));
            // f_bavail counts the blocks open to ordinary users, which can be fewer than all free
            // blocks.
            addRow(ZDetailItem::Value, zUtils->msg(IDS_FileSystemFree), sizeText(qint64(fs.f_bavail) * block));
        }
        addSeparator();
    }
}

void ZFSPropsDialog::getFileSystems(QStringList *devices, QStringList *mountPoints, QStringList *types)
{
    readMounts(QStringLiteral("/proc/mounts"), devices, mountPoints, types);
}

// The kernel writes a blank, tab, line break or backslash inside a name as a
// three-digit octal escape; every other byte is part of the name.
static QString mountField(const QByteArray &field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto digit = [&](qsizetype at, char last) {
            return at < field.size() && field.at(at) >= '0' && field.at(at) <= last;
        };
        // The first digit stops at 3 because octal 377 is 255, the largest byte. A backslash
        // without three fitting digits after it is kept as it stands.
        if (field.at(i) == '\\' && digit(i + 1, '3') && digit(i + 2, '7') && digit(i + 3, '7')) {
            // For \040 this gives 0 + 4 * 8 + 0 = 32, a blank. The loop's own step then passes the
            // fourth character.
            bytes.append(char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) | (field.at(i + 3) - '0')));
            i += 3;
        } else {
            bytes.append(field.at(i));
        }
    }
    return QFile::decodeName(bytes);
}

void ZFSPropsDialog::readMounts(const QString &path, QStringList *devices, QStringList *mountPoints,
                                QStringList *types)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Files of /proc report no size, so read until a line comes back empty.
    for (QByteArray raw = file.readLine(); !raw.isEmpty(); raw = file.readLine()) {
        // The whole line is searched, so a tmpfs mounted on /dev/shm is listed too, though its
        // device is no node.
        if (!raw.contains("/dev/"))
            continue;
        QList<QByteArray> fields;
        // The line is split before the escapes are decoded; the other way round, a blank inside a
        // mount point would break it into two fields.
        for (const QByteArray &part : raw.replace('\t', ' ').replace('\n', ' ').split(' ')) {
            if (!part.isEmpty())
                fields.append(part);
        }
        if (fields.size() < 3)
            continue;
        devices->append(mountField(fields.at(0)));
        mountPoints->append(mountField(fields.at(1)));
        types->append(mountField(fields.at(2)));
    }
}

QString ZFSPropsDialog::sizeText(qint64 bytes)
{
    // 1048575 bytes still count as Kb and print as "1024.00 Kb"; one byte more prints as "1.00
    // Mb".
    const bool kilo = bytes / 1048576 == 0;
    char text[64];
    std::snprintf(text, sizeof text, kilo ? "%.2f Kb" : "%.2f Mb", double(bytes) / (kilo ? 1024.0 : 1048576.0));
    return QString::fromLatin1(text);
}
