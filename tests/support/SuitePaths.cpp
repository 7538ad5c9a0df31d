/*
 * Looks up the build's paths by name in a table read from a text file. The first lookup climbs
 * from the running binary's folder until it finds the file, and the parsed table then serves the
 * whole run. A missing file or name ends the program, so callers need not check the result.
 */
#include "SuitePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> read;
        // Under qemu-user too this is the binary itself, not the emulator.
        QDir dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir();
        for (;;) {
            QFile file(dir.filePath(QStringLiteral("suite-paths.txt")));
            if (file.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : file.readAll().split('\n')) {
                    const int equals = line.indexOf('=');
                    // The first '=' splits the line, so a path may hold more of them:
                    // "source=/a/b" gives source and /a/b. Lines without a name, such as the empty
                    // one after the last newline, are skipped.
                    if (equals > 0)
                        read.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
                }
                break;
            }
            if (!dir.cdUp())
                qFatal("suite-paths.txt is in no folder above this binary: run it from its build folder");
        }
        return read;
    }();
    return paths;
}

QString entry(const QString &name)
{
    const QString path = table().value(name);
    if (path.isEmpty())
        qFatal("suite-paths.txt names no %s", qPrintable(name));
    return path;
}

}

QString SuitePaths::source(const QString &rel)
{
    return entry(QStringLiteral("source")) + rel;
}

QString SuitePaths::programs(const QString &rel)
{
    return entry(QStringLiteral("programs")) + rel;
}

QString SuitePaths::built(const QString &name)
{
    return entry(name);
}
