#include "ZFileOpener.h"

#include "QCopChannel.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
constexpr int HeaderSize = 9;
}

bool ZFileOpener::isProgramHeader(const QByteArray &head)
{
    static const QByteArray elf32le("\x7f" "ELF\x01\x01\x01\x00\x00", HeaderSize);
    static const QByteArray shell("#!/bin/sh");
    const QByteArray first9 = head.left(HeaderSize);
    if (first9 == elf32le)
        return true;
    // "#!/bin/shell" or "#!/bin/sh5" names another interpreter: the line must
    // end, or go on with a blank, after "sh".
    return first9 == shell && (head.size() == HeaderSize || QByteArrayView(" \t\r\n").contains(head.at(HeaderSize)));
}

ZFileOpener::Decision ZFileOpener::launchApp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NotOpened;
    const QByteArray head = file.read(HeaderSize + 1);
    file.close();
    if (head.size() < HeaderSize)
        return NotOpened;
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable() && isProgramHeader(head)) {
        launchExecutableApp(path);
        return Started;
    }
    autoOpenApp(path);
    return SentToManager;
}

bool ZFileOpener::launchExecutableApp(const QString &path)
{
    // Detached: the child is its own process from the start, never waited for;
    // one that cannot be executed ends at once without running our code.
    QProcess process;
    process.setProgram(path);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool ZFileOpener::autoOpenApp(const QString &path)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << path;
    return QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", data);
}

void ZFileOpener::viewFile(const QString &viewer, const QString &path)
{
    QProcess process;
    process.setProgram(viewer);
    process.setArguments({path});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (process.waitForStarted())
        process.waitForFinished(-1);
}
