// The command queue on a real pipe that its reader leaves full: nothing blocks,
// the queue keeps the order, has a bound, and flush() waits for a reader.

#include "CommandPipe.h"
#include "PlayerState.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

class tst_CommandPipe : public QObject
{
    Q_OBJECT

    int m_read = -1;
    QByteArray m_filler;

    QByteArray readAll()
    {
        QByteArray bytes;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(m_read, buf, sizeof buf)) > 0)
            bytes.append(buf, n);
        return bytes;
    }

private slots:
    // As in vantor: a write to a pipe without a reader fails instead of ending the process.
    void initTestCase() { signal(SIGPIPE, SIG_IGN); }

    void init()
    {
        int fds[2];
        QCOMPARE(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        m_read = fds[0];
        pipeFd = fds[1];
        m_filler.clear();
        const QByteArray block(1000, '.');
        for (ssize_t n; (n = ::write(pipeFd, block.constData(), size_t(block.size()))) > 0;)
            m_filler += block.left(n);
        while (::write(pipeFd, ".", 1) == 1) // the last bytes that fit
            m_filler += '.';
    }
    void cleanup()
    {
        close(m_read);
        close(pipeFd);
        pipeFd = -1;
    }

    void queueHasABound()
    {
        CommandPipe pipe;
        const QByteArray line = "pausing_keep seek +10\n";
        qsizetype sent = 0;
        while (pipe.send(line))
            sent += line.size();
        QVERIFY(sent <= CommandPipe::maxQueued);
        QVERIFY(sent > CommandPipe::maxQueued - line.size());
        QCOMPARE(pipe.queued(), sent);
        // Read again, and the queue follows the filler, in order.
        QByteArray got;
        for (QDeadlineTimer t(5000); got.size() < m_filler.size() + sent && !t.hasExpired(); QTest::qWait(5))
            got += readAll();
        QCOMPARE(got.size(), m_filler.size() + sent);
        QCOMPARE(got.mid(m_filler.size()), line.repeated(int(sent / line.size())));
        QCOMPARE(pipe.queued(), qsizetype(0));
    }

    void flushWaitsForTheReader()
    {
        CommandPipe pipe;
        QVERIFY(pipe.send("quit\n"));
        QVERIFY(!pipe.flush(QDeadlineTimer(100)));
        std::unique_ptr<QThread> reader(QThread::create([this] {
            QThread::msleep(100);
            char buf[65536];
            while (::read(m_read, buf, sizeof buf) > 0) {
            }
        }));
        reader->start();
        QVERIFY(pipe.flush(QDeadlineTimer(5000)));
        reader->wait();
        QCOMPARE(pipe.queued(), qsizetype(0));
    }

    void closedPipeIsLost()
    {
        CommandPipe pipe;
        QSignalSpy lost(&pipe, &CommandPipe::lost);
        QVERIFY(pipe.send("pause\n"));
        close(m_read);
        m_read = -1;
        QVERIFY(lost.wait(5000));
        QVERIFY(!pipe.send("pause\n"));
    }
};

QTEST_GUILESS_MAIN(tst_CommandPipe)
#include "tst_CommandPipe.moc"
