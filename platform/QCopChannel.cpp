#include "QCopChannel.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace {
constexpr int ConnectTimeoutMs = 300;
constexpr int WriteTimeoutMs = 1000;
constexpr quint32 MaxFieldBytes = 1 << 16;

QList<QCopChannel *> &channels()
{
    static QList<QCopChannel *> list;
    return list;
}

QPointer<QLocalServer> &server()
{
    static QPointer<QLocalServer> s;
    return s;
}
}

QCopChannel::QCopChannel(const QByteArray &channel, QObject *parent)
    : QObject(parent)
    , m_channel(channel)
{
    channels().append(this);
    startServer();
}

QCopChannel::~QCopChannel()
{
    channels().removeAll(this);
    if (channels().isEmpty() && server())
        delete server().data();
}

bool QCopChannel::isListening()
{
    return server() && server()->isListening();
}

QString QCopChannel::socketName()
{
    const QString fromEnv = qEnvironmentVariable("EZX_QCOP_SOCKET");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/ezx-qcop");
    return QDir::tempPath() + QStringLiteral("/ezx-qcop-") + QString::number(getuid());
}

QByteArray QCopChannel::frame(const QByteArray &channel, const QByteArray &message, const QByteArray &data)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    // Never the null form (length 0xFFFFFFFF): an empty field is length 0.
    for (const QByteArray *field : {&channel, &message, &data}) {
        out << quint32(field->size());
        out.writeRawData(field->constData(), int(field->size()));
    }
    return bytes;
}

QByteArray QCopChannel::fileNameData(const QByteArray &name)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << QString::fromUtf8(name);
    out << quint32(name.size());
    out.writeRawData(name.constData(), int(name.size()));
    return data;
}

QByteArray QCopChannel::fileNameFrom(const QByteArray &data)
{
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);
    QString text;
    in >> text;
    if (in.status() != QDataStream::Ok)
        return {};
    if (in.atEnd())
        return text.toUtf8();
    QByteArray bytes;
    in >> bytes;
    return in.status() == QDataStream::Ok ? bytes : QByteArray();
}

bool QCopChannel::send(const QByteArray &channel, const QByteArray &message, const QByteArray &data)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(frame(channel, message, data));
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(WriteTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

void QCopChannel::startServer()
{
    if (server())
        return;
    const QString name = socketName();
    {
        // A live listener elsewhere keeps its socket; only a stale one is removed.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(ConnectTimeoutMs)) {
            probe.abort();
            return;
        }
    }
    QLocalServer::removeServer(name);
    auto *s = new QLocalServer;
    s->setSocketOptions(QLocalServer::UserAccessOption);
    if (!s->listen(name)) {
        delete s;
        return;
    }
    server() = s;
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket *socket = s->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { readFrame(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readFrame(socket);
        }
    });
}

void QCopChannel::readFrame(QLocalSocket *socket)
{
    // Frames are small; wait for all three fields, then deliver and hang up.
    QByteArray fields[3];
    QByteArray buffered = socket->peek(socket->bytesAvailable());
    qsizetype at = 0;
    for (QByteArray &field : fields) {
        if (buffered.size() - at < 4)
            return;
        const quint32 length = (quint32(uchar(buffered[at])) << 24) | (quint32(uchar(buffered[at + 1])) << 16)
            | (quint32(uchar(buffered[at + 2])) << 8) | quint32(uchar(buffered[at + 3]));
        at += 4;
        if (length > MaxFieldBytes) {
            socket->abort();
            return;
        }
        if (quint64(buffered.size() - at) < length)
            return;
        field = buffered.mid(at, qsizetype(length));
        at += qsizetype(length);
    }
    socket->read(at);
    socket->disconnectFromServer();
    const QList<QCopChannel *> listeners = channels();
    for (QCopChannel *channel : listeners) {
        if (channels().contains(channel) && channel->m_channel == fields[0])
            emit channel->received(fields[1], fields[2]);
    }
}
