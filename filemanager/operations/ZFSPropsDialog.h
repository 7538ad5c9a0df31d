#pragma once

#include "ZDetailDialog.h"

#include <QStringList>

// The mounted file systems that mention a device node, each with its device,
// mount point, type, size and free space.
class ZFSPropsDialog : public ZDetailDialog
{
    Q_OBJECT
public:
    // mountsTable: the kernel's table of mounts, or another file of its format.
    explicit ZFSPropsDialog(const QString &mountsTable = QStringLiteral("/proc/mounts"));

    // Fills the lists from the kernel's table of mounts.
    static void getFileSystems(QStringList *devices, QStringList *mountPoints, QStringList *types);
    // The same from a mounts table at path; the lists stay untouched when it cannot be read.
    static void readMounts(const QString &path, QStringList *devices, QStringList *mountPoints, QStringList *types);
    // "512.00 Kb" below 1 MiB, "3.00 Mb" from there on.
    static QString sizeText(qint64 bytes);
};
