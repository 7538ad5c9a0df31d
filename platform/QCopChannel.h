#pragma once

#include <QByteArray>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// Messages between processes on named channels, over one local socket.
//
// Wire format: the sender connects, writes one frame and closes. A frame is
// three byte strings, each a 32-bit big-endian length followed by that many
// bytes: the channel name, the message name, the message data (QDataStream's
// form of a QByteArray). For "/AM/Launcher" "autoOpen4NoLockCheck" the data is
// the file's path as QDataStream writes a QString: a 32-bit big-endian byte
// count (twice the number of UTF-16 units), then the UTF-16 units big-endian.
// File names are bytes and need not be UTF-8, so the string (the bytes decoded
// as UTF-8, U+FFFD for a bad byte) is followed by the exact bytes: a 32-bit
// big-endian count, then the bytes. A reader that knows only the string stops
// after it; data without the bytes (older senders) stands for the string's UTF-8.
//
// The socket is $EZX_QCOP_SOCKET when set (tests use it), otherwise "ezx-qcop"
// in $XDG_RUNTIME_DIR (a folder only the user can enter), otherwise
// "ezx-qcop-<uid>" in the temporary folder.
class QCopChannel : public QObject
{
    Q_OBJECT
public:
    // Listens on channel. The first channel of a process starts the listening
    // socket; when another process listens already, this one receives nothing.
    explicit QCopChannel(const QByteArray &channel, QObject *parent = nullptr);
    ~QCopChannel() override;

    QByteArray channel() const { return m_channel; }
    static bool isListening();

    // Delivers the message to whoever listens; false (and nothing else) when
    // nobody does.
    static bool send(const QByteArray &channel, const QByteArray &message, const QByteArray &data = QByteArray());

    static QString socketName();
    // The frame send() writes, for tests and listeners.
    static QByteArray frame(const QByteArray &channel, const QByteArray &message, const QByteArray &data);

    // Message data that carries a file name (see above), and the exact name back
    // from it; an empty name when the data holds none.
    static QByteArray fileNameData(const QByteArray &name);
    static QByteArray fileNameFrom(const QByteArray &data);

signals:
    void received(const QByteArray &message, const QByteArray &data);

private:
    static void startServer();
    static void readFrame(QLocalSocket *socket);

    QByteArray m_channel;
};
