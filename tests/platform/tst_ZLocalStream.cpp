/*
 * Checks a stream over a local socket by holding the other end as a raw descriptor and working it
 * with plain system calls. pair() makes the connection for most tests and leaves the raw end in
 * m_other, which cleanup() closes unless the test has done so and set it to -1. Both ends live in
 * one thread, so the tests alternate raw reads and writes with turns of the event loop or with the
 * stream's own waiting calls. A blocking call on the raw end could otherwise wait for data that
 * the same thread has yet to send.
 */
#include "ZLocalStream.h"
#include "ZSocketAddress.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// One end of a local stream, against a plain socket at the other end.
class tst_ZLocalStream : public QObject
{
    Q_OBJECT
    int m_other = -1;

    // A stream over one end of a fresh socket pair; the other end is m_other.
    std::unique_ptr<ZLocalStream> pair()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            qFatal("no socket pair");
        // There is room for one raw end only: a second call within a test would lose the first
        // descriptor.
        m_other = ends[1];
        return std::make_unique<ZLocalStream>(ends[0]);
    }

private slots:
    // The default action is set explicitly because an ignored SIGPIPE, which a process can inherit
    // from its parent, would hide a write that raises the signal.
    void initTestCase()
    {
        // A write to a peer that is gone must not end the process.
        std::signal(SIGPIPE, SIG_DFL);
    }

    void cleanup()
    {
        // A test that closed its end leaves -1 here. Closing the old number again could hit a
        // descriptor that has been given out since.
        if (m_other >= 0)
            ::close(m_other);
        m_other = -1;
    }

    void theDescriptorIsNonBlockingAndClosedOnExec()
    {
        const auto stream = pair();
        // socketpair() was called without flags for either property, so both must come from the
        // stream. O_NONBLOCK belongs to the open file and is read with F_GETFL, FD_CLOEXEC to the
        // descriptor and is read with F_GETFD.
        QVERIFY(::fcntl(stream->descriptor(), F_GETFL) & O_NONBLOCK);
        QVERIFY(::fcntl(stream->descriptor(), F_GETFD) & FD_CLOEXEC);
    }

    void writingToAPeerThatIsGoneOnlyHangsUp()
    {
        const auto stream = pair();
        QSignalSpy gone(stream.get(), &ZLocalStream::disconnected);
        ::close(m_other);
        m_other = -1;
        stream->write("nobody reads this");
        // Whether the error shows in write() or only in this wait, the result must be false, and
        // the hang-up must be signalled once, not once for each call.
        QVERIFY(!stream->waitForBytesWritten(1000));
        QCOMPARE(gone.count(), 1);
        QVERIFY(!stream->isOpen());
    }

    // More than the socket holds goes out as the peer takes it, in the event
    // loop or while waited for; the stream never blocks in write().
    void aLargeWriteGoesOutAsThePeerReads_data()
    {
        QTest::addColumn<bool>("wait");
        QTest::newRow("event loop") << false;
        QTest::newRow("waited for") << true;
    }
    void aLargeWriteGoesOutAsThePeerReads()
    {
        QFETCH(bool, wait);
        const auto stream = pair();
        // 4 << 20 is 4 MiB. The bytes step by 7 modulo 256 (0, 7, 14 and so on to 252, then 3), so
        // neighbours differ and shifted data fails the comparison.
        QByteArray sent(4 << 20, '\0');
        for (qsizetype i = 0; i < sent.size(); ++i)
            sent[i] = char(i * 7);
        stream->write(sent);
        // The raw end has read nothing yet, so a rest must be queued in the stream; with nothing
        // left over, the test would not reach the case it is about.
        QVERIFY(stream->bytesToWrite() > 0);
        QByteArray got;
        ::fcntl(m_other, F_SETFL, O_NONBLOCK);
        // Takes what is there and stops when read() returns -1 on the empty non-blocking socket.
        auto readSome = [&] {
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(m_other, buffer, sizeof buffer)) > 0)
                got.append(buffer, n);
        };
        // No event loop turns in here: waitForBytesWritten() alone has to move the data, and
        // readSome() makes room for it first.
        while (wait && stream->bytesToWrite() > 0) {
            readSome();
            stream->waitForBytesWritten(10);
        }
        // The comma expression reads before it compares, and QTRY turns the event loop between
        // tries. After the waiting loop this also fetches the last bytes still in the socket.
        QTRY_VERIFY_WITH_TIMEOUT((readSome(), got.size() == sent.size()), 10000);
        QCOMPARE(got, sent);
        QCOMPARE(stream->bytesToWrite(), 0);
    }

    // What the peer sends past the buffer's limit waits in the socket.
    void readingIsBounded()
    {
        const auto stream = pair();
        ::fcntl(m_other, F_SETFL, O_NONBLOCK);
        const QByteArray chunk(64 * 1024, 'x');
        qsizetype sent = 0;
        QByteArray got;
        // The stream is emptied only when the socket takes no more, so its buffer is pushed
        // towards the limit first. Partial writes count with their real length n, which the final
        // size is compared with.
        while (sent < 2 * ZLocalStream::MaxBuffered) {
            const ssize_t n = ::write(m_other, chunk.constData(), size_t(chunk.size()));
            if (n > 0)
                sent += n;
            QCoreApplication::processEvents();
            QVERIFY(stream->bytesAvailable() <= ZLocalStream::MaxBuffered);
            if (n <= 0)
                got += stream->readAll();
        }
        ::close(m_other);
        m_other = -1;
        QSignalSpy gone(stream.get(), &ZLocalStream::disconnected);
        // A full buffer would keep the stream from getting to the end of the data, so each try
        // empties it while waiting for the hang-up.
        QTRY_VERIFY((got += stream->readAll(), gone.count() == 1));
        got += stream->readAll();
        QCOMPARE(got.size(), sent);
    }

    void linesAndTheirEnd()
    {
        const auto stream = pair();
        QSignalSpy gone(stream.get(), &ZLocalStream::disconnected);
        // The write ends inside the second line. readLine() must give nothing for "tw" and keep
        // it, so that the later "o\n" completes it to "two\n", readable even after the hang-up.
        QVERIFY(::write(m_other, "one\ntw", 6) == 6);
        QTRY_VERIFY(stream->canReadLine());
        QCOMPARE(stream->readLine(), QByteArray("one\n"));
        QVERIFY(!stream->canReadLine());
        QCOMPARE(stream->readLine(), QByteArray());
        QVERIFY(::write(m_other, "o\n", 2) == 2);
        ::close(m_other);
        m_other = -1;
        QTRY_COMPARE(gone.count(), 1);
        QCOMPARE(stream->readLine(), QByteArray("two\n"));
    }

    void closeWhenWrittenSendsEverythingFirst()
    {
        const auto stream = pair();
        const QByteArray sent(1 << 20, 'y');
        stream->write(sent);
        stream->closeWhenWritten();
        QByteArray got;
        ::fcntl(m_other, F_SETFL, O_NONBLOCK);
        // Only a read() of 0, the end of the stream, satisfies the condition. An empty socket
        // gives -1, and QTRY lets the stream send more before the next try.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(m_other, buffer, sizeof buffer)) > 0)
                got.append(buffer, n);
            return n == 0;
        }()), 10000);
        QCOMPARE(got, sent);
        QVERIFY(!stream->isOpen());
    }

    void connectsOnlyWhereSomebodyListens()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("s"));
        QVERIFY(!ZLocalStream::connectTo(dir.filePath("s"), 100));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const ZSocketAddress address(path);
        QVERIFY(::bind(fd, address.address(), address.size()) == 0);
        // The queue set up by listen() completes a connection without accept(), so connectTo() can
        // succeed before this same thread accepts.
        QVERIFY(::listen(fd, 4) == 0);
        const auto stream = ZLocalStream::connectTo(dir.filePath("s"), 1000);
        QVERIFY(stream);
        const int peer = ::accept(fd, nullptr, nullptr);
        QVERIFY(peer >= 0);
        stream->write("hello");
        QVERIFY(stream->waitForBytesWritten(1000));
        char buffer[5];
        QCOMPARE(::read(peer, buffer, 5), ssize_t(5));
        ::close(peer);
        ::close(fd);
        QVERIFY(!ZLocalStream::connectTo(QString(), 100));
        // A slash and 200 letters make 201 bytes, more than the path field of a Unix socket
        // address holds (108 on Linux), so this must fail without a cut-off path being tried.
        QVERIFY(!ZLocalStream::connectTo(QLatin1Char('/') + QString(200, QLatin1Char('x')), 100));
    }
};

QTEST_GUILESS_MAIN(tst_ZLocalStream)
#include "tst_ZLocalStream.moc"
