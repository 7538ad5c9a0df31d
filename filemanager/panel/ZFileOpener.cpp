#include "ZFileOpener.h"

#include "QCopChannel.h"
#include "ZFileName.h"
#include "ZProcessStarter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int HeaderSize = 9;
// How long a manager started on demand may take to listen.
constexpr int ManagerStartMs = 3000;
constexpr int RetryMs = 25;

// Up to size bytes from the start of the file; false when it cannot be opened.
// Non-blocking, so that a FIFO never hangs the panel.
bool readHead(const QByteArray &path, qsizetype size, QByteArray *head)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    head->resize(size);
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, head->data() + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    head->resize(got);
    return true;
}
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

ZFileOpener::Decision ZFileOpener::launchApp(const QString &path, QObject *context, const Unopened &unopened)
{
    const QByteArray bytes = ZFileName::encode(path);
    QByteArray head;
    if (!readHead(bytes, HeaderSize + 1, &head) || head.size() < HeaderSize)
        return NotOpened;
    const bool executable = ::faccessat(AT_FDCWD, bytes.constData(), X_OK, AT_EACCESS) == 0;
    if (ZFileName::isFile(path) && executable && isProgramHeader(head)) {
        launchExecutableApp(path);
        return Started;
    }
    autoOpenApp(path, context, unopened);
    return SentToManager;
}

bool ZFileOpener::launchExecutableApp(const QString &path)
{
    const QByteArray program = ZFileName::encode(path);
    return ZProcessStarter::startDetached(program, {program});
}

bool ZFileOpener::autoOpenApp(const QString &path, QObject *context, const Unopened &unopened)
{
    const QByteArray name = ZFileName::encode(path);
    const QByteArray data = QCopChannel::fileNameData(name);
    auto send = [&] {
        if (!context || !unopened)
            return QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", data);
        return QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", data, context,
                                 [unopened](const QByteArray &message, const QByteArray &answer) {
                                     if (message == "notOpened")
                                         unopened(QFile::decodeName(QCopChannel::fileNameFrom(answer)));
                                 });
    };
    if (send())
        return true;
    // Nobody listens (an installed suite starts no manager by itself): start
    // one for this and later opens, or open the file straight away without it.
    const QString manager = appManager();
    const QString socket = QCopChannel::socketName();
    if (!manager.isEmpty() && !socket.isEmpty()) {
        const QByteArray program = QFile::encodeName(manager);
        if (ZProcessStarter::startDetached(program, {program, "--socket", QFile::encodeName(socket)})) {
            const QDeadlineTimer deadline(ManagerStartMs);
            while (!deadline.hasExpired()) {
                if (send())
                    return true;
                QThread::msleep(RetryMs);
            }
        }
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const QByteArray program = QFile::encodeName(opener);
    if (!opener.isEmpty() && ZProcessStarter::startDetached(program, {program, name}))
        return true;
    if (context && unopened) {
        QMetaObject::invokeMethod(
            context, [unopened, opener] { unopened(opener.isEmpty() ? QStringLiteral("xdg-open") : opener); },
            Qt::QueuedConnection);
    }
    return false;
}

QString ZFileOpener::appManager()
{
    // Beside this program's own folder, as the build and the package lay them out.
    const QString sibling = QCoreApplication::applicationDirPath() + QStringLiteral("/../ezx-am/ezx-am");
    if (QFileInfo(sibling).isExecutable() && QFileInfo(sibling).isFile())
        return QFileInfo(sibling).absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("ezx-am"));
}

void ZFileOpener::viewFile(const QString &viewer, const QString &path)
{
    const QByteArray program = ZFileName::encode(viewer);
    ZProcessStarter::run(program, {program, ZFileName::encode(path)});
}
