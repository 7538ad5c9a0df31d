#include "ZAppManager.h"

#include "QCopChannel.h"

#include <QDataStream>
#include <QProcess>
#include <QTextStream>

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
    QString path;
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);
    in >> path;
    const bool valid = message == "autoOpen4NoLockCheck" && in.status() == QDataStream::Ok && !path.isEmpty();
    QTextStream out(stdout);
    if (m_printOnly) {
        // One request per line; the path is quoted, with backslash escapes for
        // backslashes, quotes and line breaks, so odd names stay readable.
        QString shown = path;
        shown.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"));
        out << QString::fromLatin1(m_channel->channel()) << ' ' << QString::fromLatin1(message) << ' '
            << (valid ? QLatin1Char('"') + shown + QLatin1Char('"') : QStringLiteral("(unreadable data)")) << Qt::endl;
        return;
    }
    if (valid)
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}
