#include "ZAppManager.h"

#include "QCopChannel.h"
#include "ZProcessStarter.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {
// The path quoted, with backslash escapes for backslashes, quotes and line
// breaks, and \xNN for each byte that is not part of valid UTF-8, so odd names
// stay readable and exact.
QString quoted(const QByteArray &path)
{
    QString out(QLatin1Char('"'));
    for (qsizetype i = 0; i < path.size();) {
        const qsizetype left = path.size() - i;
        qsizetype length = 1;
        while (length <= qMin<qsizetype>(4, left) && !QByteArrayView(path).sliced(i, length).isValidUtf8())
            ++length;
        if (length > qMin<qsizetype>(4, left)) {
            out += QStringLiteral("\\x%1").arg(uchar(path[i]), 2, 16, QLatin1Char('0'));
            ++i;
            continue;
        }
        const QString c = QString::fromUtf8(path.mid(i, length));
        if (c == QLatin1String("\\") || c == QLatin1String("\""))
            out += QLatin1Char('\\');
        out += c == QLatin1String("\n") ? QStringLiteral("\\n") : c;
        i += length;
    }
    return out + QLatin1Char('"');
}
}

ZAppManager::ZAppManager(bool printOnly, QObject *parent)
    : QObject(parent)
    , m_channel(new QCopChannel("/AM/Launcher", this))
    , m_printOnly(printOnly)
{
    connect(m_channel, &QCopChannel::received, this, &ZAppManager::handle);
}

bool ZAppManager::isListening() const
{
    return QCopChannel::isListening();
}

void ZAppManager::handle(const QByteArray &message, const QByteArray &data)
{
    const QByteArray path = QCopChannel::fileNameFrom(data);
    const bool valid = message == "autoOpen4NoLockCheck" && !path.isEmpty();
    if (m_printOnly) {
        // One request per line.
        QTextStream(stdout) << QString::fromLatin1(m_channel->channel()) << ' ' << QString::fromLatin1(message) << ' '
                            << (valid ? quoted(path) : QStringLiteral("(unreadable data)")) << Qt::endl;
        return;
    }
    if (!valid)
        return;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const QByteArray program = QFile::encodeName(found);
    const bool started = !found.isEmpty() && ZProcessStarter::startDetached(program, {program, path});
    // Nothing else would tell the user that the file did not open.
    const QByteArray opener = found.isEmpty() ? QByteArray("xdg-open") : program;
    m_channel->answer(started ? "opened" : "notOpened", QCopChannel::fileNameData(opener));
}
