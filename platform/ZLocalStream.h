#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

// One end of a connected local (AF_UNIX) stream socket, non-blocking and driven
// by the event loop: what arrives is buffered (up to MaxBuffered bytes; past
// that the socket is not read until the reader takes some), what is written
// goes out as the peer takes it. Writing never raises SIGPIPE, the descriptor
// is closed on exec, and interrupted calls are retried.
class ZLocalStream : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype MaxBuffered = 1 << 20;

    // Takes over fd, a connected stream socket (made non-blocking here).
    explicit ZLocalStream(int fd, QObject *parent = nullptr);
    ~ZLocalStream() override;

    // Connects to the listener at path within timeoutMs (a full queue is waited
    // out); null when nobody listens there.
    static std::unique_ptr<ZLocalStream> connectTo(const QString &path, int timeoutMs);

    int descriptor() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    qsizetype bytesAvailable() const { return m_in.size(); }
    QByteArray peek(qsizetype size) const { return m_in.left(size); }
    QByteArray read(qsizetype size);
    QByteArray readAll() { return read(m_in.size()); }
    bool canReadLine() const { return m_in.contains('\n'); }
    // The next line with its line break; empty when no whole line is buffered.
    QByteArray readLine();

    void write(const QByteArray &bytes);
    qsizetype bytesToWrite() const { return m_out.size(); }
    // Blocks until everything written went out, the peer hung up or timeoutMs
    // passed; true in the first case.
    bool waitForBytesWritten(int timeoutMs);
    // Blocks until something arrives or the peer hangs up, within timeoutMs;
    // true when bytes are buffered.
    bool waitForReadyRead(int timeoutMs);

    // Hangs up once what was written went out (or at once when the peer is gone).
    void closeWhenWritten();
    // Hangs up now; what was not sent is dropped.
    void abort();

signals:
    void readyRead();
    // The peer hung up (or the connection failed); emitted once, after the last
    // readyRead. The stream is closed then.
    void disconnected();

private:
    enum Fill { Filled, Nothing, Ended };

    Fill fill();
    bool flushSome();
    void onReadable();
    void onWritable();
    void hangUp();
    void updateWriteNotifier();

    int m_fd = -1;
    QByteArray m_in;
    QByteArray m_out;
    bool m_closing = false;
    bool m_ended = false;
    QSocketNotifier *m_reader = nullptr;
    QSocketNotifier *m_writer = nullptr;
};
