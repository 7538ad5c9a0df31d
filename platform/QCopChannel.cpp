/*
 * Carries messages between processes over a local socket, each as one frame of three
 * length-prefixed fields: channel, message and data. All channels of a process share one listener,
 * which the first channel able to listen starts and the last one destroyed deletes. An arriving
 * frame goes to every registered channel of that name, and a slot may reply through answer() while
 * it is being delivered. Sending opens a fresh connection per frame and can keep it for one reply.
 * A socket name has to be set before the first channel is constructed to affect where it listens.
 */
#include "QCopChannel.h"

#include "ZLocalListener.h"
#include "ZLocalStream.h"
#include "ZUserSocket.h"

#include <QDataStream>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {
constexpr int ConnectTimeoutMs = 300;
constexpr int WriteTimeoutMs = 1000;
// Limit per field, 65536 bytes; a larger announced length ends the connection instead of being
// waited for.
constexpr quint32 MaxFieldBytes = 1 << 16;

QList<QCopChannel *> &channels()
{
    static QList<QCopChannel *> list;
    return list;
}

// Becomes null by itself when the listener is deleted, so a channel made later can start a new
// one.
QPointer<ZLocalListener> &server()
{
    static QPointer<ZLocalListener> s;
    return s;
}

// The connection whose frame is being delivered, for answer().
QPointer<ZLocalStream> &delivering()
{
    static QPointer<ZLocalStream> s;
    return s;
}

// The socket named by the environment once taken out of it, or by the command line.
std::optional<QString> &givenSocket()
{
    static std::optional<QString> name;
    return name;
}

// A refused name comes back empty. Stored in givenSocket it still counts as given, so socketName()
// returns it and does not fall back to another socket.
QString checkedSocketName(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    std::fprintf(stderr, "EZX_QCOP_SOCKET is not an absolute path; the channel is off\n");
    return QString();
}
}

QCopChannel::QCopChannel(const QByteArray &channel, QObject *parent)
    : QObject(parent)
    , m_channel(channel)
{
    channels().append(this);
    // Does nothing while a listener exists; if an earlier attempt failed, each new channel tries
    // again.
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

void QCopChannel::takeSocketFromEnvironment()
{
    const QString name = qEnvironmentVariable("EZX_QCOP_SOCKET");
    // Processes started from here on do not inherit the variable.
    qunsetenv("EZX_QCOP_SOCKET");
    if (!name.isEmpty())
        setSocketName(name);
}

void QCopChannel::setSocketName(const QString &name)
{
    if (name.isEmpty())
        givenSocket().reset();
    else
        givenSocket() = checkedSocketName(name);
}

QString QCopChannel::socketName()
{
    if (givenSocket())
        return *givenSocket();
    const QString fromEnv = qEnvironmentVariable("EZX_QCOP_SOCKET");
    if (!fromEnv.isEmpty())
        return checkedSocketName(fromEnv);
    const QString folder = ZUserSocket::privateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ezx-qcop");
}

// Channel "ab" with empty message and data gives 14 bytes: 00 00 00 02 61 62, then two lengths of
// zero.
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

// The text form comes first, then the raw bytes, because a name that is not valid UTF-8 would not
// survive the conversion to QString.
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
    // Data that holds only the text is accepted too; the name is then its UTF-8 form.
    if (in.atEnd())
        return text.toUtf8();
    QByteArray bytes;
    in >> bytes;
    return in.status() == QDataStream::Ok ? bytes : QByteArray();
}

// Blocks the caller while connecting and writing. The connection is handed back only once bytes
// were written, otherwise the result is null.
std::unique_ptr<ZLocalStream> QCopChannel::sendFrame(const QByteArray &frame)
{
    std::unique_ptr<ZLocalStream> socket = ZUserSocket::connectToOwn(socketName(), ConnectTimeoutMs);
    if (!socket)
        return nullptr;
    socket->write(frame);
    return socket->waitForBytesWritten(WriteTimeoutMs) ? std::move(socket) : nullptr;
}

bool QCopChannel::send(const QByteArray &channel, const QByteArray &message, const QByteArray &data)
{
    // The connection closes as soon as the result is tested; true says the frame was written, not
    // that a channel took it.
    return bool(sendFrame(frame(channel, message, data)));
}

bool QCopChannel::send(const QByteArray &channel, const QByteArray &message, const QByteArray &data, QObject *context,
                       const Answered &answered)
{
    std::unique_ptr<ZLocalStream> sent = sendFrame(frame(channel, message, data));
    if (!sent)
        return false;
    // The connection lives no longer than its context, and no longer than the wait.
    ZLocalStream *socket = sent.release();
    socket->setParent(context);
    QTimer::singleShot(AnswerMs, socket, &QObject::deleteLater);
    QObject::connect(socket, &ZLocalStream::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &ZLocalStream::readyRead, socket, [socket, channel, answered] {
        QByteArray fields[3];
        const Taken taken = takeFrame(socket, fields);
        // An incomplete frame stays in the buffer, so the next readyRead parses it again from its
        // start.
        if (taken == Incomplete)
            return;
        socket->abort();
        // A reply for another channel is dropped, and so is any reply when context was null. The
        // queued call is discarded if the context is destroyed before it runs.
        if (taken == Complete && fields[0] == channel && socket->parent()) {
            // Run from the event loop, not from inside the socket's notifier.
            QMetaObject::invokeMethod(
                socket->parent(), [answered, message = fields[1], data = fields[2]] { answered(message, data); },
                Qt::QueuedConnection);
        }
    });
    return true;
}

void QCopChannel::answer(const QByteArray &message, const QByteArray &data)
{
    // Works only while a received() signal is being delivered; later, or once the connection is
    // gone, the answer is silently dropped.
    if (delivering())
        delivering()->write(frame(m_channel, message, data));
}

void QCopChannel::startServer()
{
    if (server())
        return;
    const QString name = socketName();
    if (name.isEmpty())
        return;
    // A live listener of ours keeps its socket; only a stale one of ours is
    // removed. Anyone else's file is left alone, and listening then fails.
    if (ZUserSocket::connectToOwn(name, ConnectTimeoutMs))
        return;
    if (ZUserSocket::isOwnSocketFile(name))
        ::unlink(QFile::encodeName(name).constData());
    auto *s = new ZLocalListener;
    if (!s->listen(name)) {
        delete s;
        return;
    }
    server() = s;
    QObject::connect(s, &ZLocalListener::connected, s, [](ZLocalStream *socket) {
        QObject::connect(socket, &ZLocalStream::readyRead, socket, [socket] { readFrame(socket); });
        // Bytes may have arrived before the connection to readyRead was made, so the buffer is
        // read once right away.
        readFrame(socket);
    });
}

QCopChannel::Taken QCopChannel::takeFrame(ZLocalStream *socket, QByteArray (&fields)[3])
{
    // Frames are small: all three fields are waited for, then taken at once.
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    qsizetype at = 0;
    for (QByteArray &field : fields) {
        if (buffered.size() - at < 4)
            return Incomplete;
        // The casts to uchar keep bytes from 0x80 up from turning negative; 00 00 01 02 gives 258.
        const quint32 length = (quint32(uchar(buffered[at])) << 24) | (quint32(uchar(buffered[at + 1])) << 16)
            | (quint32(uchar(buffered[at + 2])) << 8) | quint32(uchar(buffered[at + 3]));
        at += 4;
        if (length > MaxFieldBytes)
            return Bad;
        if (quint64(buffered.size() - at) < length)
            return Incomplete;
        field = buffered.mid(at, qsizetype(length));
        at += qsizetype(length);
    }
    // Bytes are consumed only here, after all three fields proved complete.
    socket->read(at);
    return Complete;
}

void QCopChannel::readFrame(ZLocalStream *socket)
{
    QByteArray fields[3];
    switch (takeFrame(socket, fields)) {
    case Incomplete:
        return;
    case Bad:
        socket->abort();
        return;
    case Complete:
        break;
    }
    // A slot may run an event loop of its own; the connection may go meanwhile.
    const QPointer<ZLocalStream> outer = delivering();
    const QPointer<ZLocalStream> alive(socket);
    delivering() = socket;
    // Slots may create or delete channels, so the loop runs over a copy and checks that each
    // channel is still registered before touching it.
    const QList<QCopChannel *> listeners = channels();
    for (QCopChannel *channel : listeners) {
        if (channels().contains(channel) && channel->m_channel == fields[0])
            emit channel->received(fields[1], fields[2]);
    }
    delivering() = outer;
    // Closing comes after all slots have run, so their answers are already written to the stream.
    if (alive)
        alive->closeWhenWritten();
}
