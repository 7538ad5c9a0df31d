#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

class ZLocalStream;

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
// The socket is "ezx-qcop" in the user's private folder (ZUserSocket: the
// runtime folder, else "ezx-<uid>" in the temporary folder), or $EZX_QCOP_SOCKET
// when set (tests use it; an absolute path only). Only the user's own processes
// are believed at either end: the sender checks that the socket file and the
// listener are the user's, the listener drops connections of anyone else.
//
// A listener may answer a frame with one frame of its own, on the same
// connection, before it hangs up (ezx-am answers an open request "opened" or
// "notOpened", with the opener's name as file-name data). A sender that wants no answer hangs up once it has written; one that
// does waits for it in the event loop, never blocking, for AnswerMs at most.
class QCopChannel : public QObject
{
    Q_OBJECT
public:
    // Listens on channel. The first channel of a process starts the listening
    // socket; when another process listens already, this one receives nothing.
    static constexpr int AnswerMs = 5000;
    using Answered = std::function<void(const QByteArray &message, const QByteArray &data)>;

    explicit QCopChannel(const QByteArray &channel, QObject *parent = nullptr);
    ~QCopChannel() override;

    QByteArray channel() const { return m_channel; }
    static bool isListening();

    // Delivers the message to whoever listens; false (and nothing else) when
    // nobody does.
    static bool send(const QByteArray &channel, const QByteArray &message, const QByteArray &data = QByteArray());
    // The same, and answered runs later on context's thread, while context
    // lives, with the listener's answer on the channel, if one comes.
    static bool send(const QByteArray &channel, const QByteArray &message, const QByteArray &data, QObject *context,
                     const Answered &answered);
    // In a slot of received(): answers the frame being delivered.
    void answer(const QByteArray &message, const QByteArray &data);

    // The socket in use; empty when there is none the user can trust.
    static QString socketName();
    // Reads $EZX_QCOP_SOCKET and removes it from the environment, so that the
    // programs this one starts do not inherit it.
    static void takeSocketFromEnvironment();
    // Uses name as the socket from now on (a command-line option, say); an
    // empty name goes back to the usual one.
    static void setSocketName(const QString &name);
    // The frame send() writes, for tests and listeners.
    static QByteArray frame(const QByteArray &channel, const QByteArray &message, const QByteArray &data);

    // Message data that carries a file name (see above), and the exact name back
    // from it; an empty name when the data holds none.
    static QByteArray fileNameData(const QByteArray &name);
    static QByteArray fileNameFrom(const QByteArray &data);

signals:
    void received(const QByteArray &message, const QByteArray &data);

private:
    enum Taken { Incomplete, Complete, Bad };

    static std::unique_ptr<ZLocalStream> sendFrame(const QByteArray &frame);
    static void startServer();
    static Taken takeFrame(ZLocalStream *socket, QByteArray (&fields)[3]);
    static void readFrame(ZLocalStream *socket);

    QByteArray m_channel;
};
