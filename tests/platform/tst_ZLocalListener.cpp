/*
 * Drives a listening local socket from outside, with real client sockets that connect to a path of
 * their own in each test. init() picks the path, the test starts a listener on it, and
 * connectIdle() and collect() provide silent clients and gather what the accepted streams deliver.
 * Clients and listener share one thread, so the listener gets its turn while an event loop runs,
 * inside the QTRY macros and qWait(). That is why the order of connecting, waiting and checking
 * matters in these tests.
 */
#include "QtSocketName.h"
#include "SecondAccount.h"
#include "ZLocalListener.h"
#include "ZLocalStream.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The listening socket no peer can wear out or sneak into.
class tst_ZLocalListener : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_path;

    // Idle peers: connected, sending nothing.
    std::vector<std::unique_ptr<QLocalSocket>> connectIdle(int count)
    {
        // A connection is complete once it stands in the kernel's queue, before the listener has
        // accepted it, so more peers can be connected here than the listener holds. The returned
        // pointers own the sockets: clearing the vector hangs them all up.
        std::vector<std::unique_ptr<QLocalSocket>> peers;
        for (int i = 0; i < count; ++i) {
            peers.push_back(std::make_unique<QLocalSocket>());
            peers.back()->connectToServer(qtSocketName(m_path));
            if (!peers.back()->waitForConnected(1000))
                qFatal("cannot connect peer %d", i);
        }
        return peers;
    }

    // Everything the listener's peers send goes to got.
    static void collect(ZLocalListener &listener, QByteArray *got)
    {
        // Each connection has its receiver as context and ends with it. got is held as a bare
        // pointer, so it must stay valid while the event loop can still deliver data.
        QObject::connect(&listener, &ZLocalListener::connected, &listener, [got](ZLocalStream *peer) {
            QObject::connect(peer, &ZLocalStream::readyRead, peer, [got, peer] { *got += peer->readAll(); });
        });
    }

private slots:
    void init()
    {
        // The counter is static because the tests share m_dir: they get s1, s2 and so on, and a
        // socket left behind by one cannot clash with the next.
        static int n = 0;
        m_path = m_dir.filePath(QStringLiteral("s%1").arg(++n));
    }

    void theSocketIsTheUsersAndGoesWithTheListener()
    {
        {
            ZLocalListener listener;
            QVERIFY(listener.listen(m_path));
            // This second listener must fail while the first one lives. It is a temporary and
            // already gone at the lstat() below, which thus also shows that it left the first
            // one's socket in place.
            QVERIFY(!ZLocalListener().listen(m_path));
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(m_path).constData(), &st) == 0);
            QVERIFY(S_ISSOCK(st.st_mode));
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
        }
        QVERIFY(!QFileInfo::exists(m_path));
    }

    // A listener that went keeps its hands off a successor's socket.
    void aSuccessorsSocketIsLeftAlone()
    {
        auto first = std::make_unique<ZLocalListener>();
        QVERIFY(first->listen(m_path));
        // unlink() takes away only the name: first keeps its open socket, while the path is free
        // for second to bind.
        QVERIFY(::unlink(QFile::encodeName(m_path).constData()) == 0);
        ZLocalListener second;
        QVERIFY(second.listen(m_path));
        // By now the path names second's socket, so a cleanup that went by the name alone would
        // delete it.
        first.reset();
        QVERIFY(QFileInfo::exists(m_path));
    }

    // Idle peers above the cap wait their turn; each is hung up on in the end,
    // and a sender queued behind them still gets through.
    void idlePeersAreCappedAndHungUpOn()
    {
        ZLocalListener listener;
        QVERIFY(listener.listen(m_path));
        QByteArray got;
        collect(listener, &got);
        auto idle = connectIdle(ZLocalListener::MaxPeers * 2);
        QTRY_COMPARE(listener.peerCount(), ZLocalListener::MaxPeers);
        QLocalSocket late;
        late.connectToServer(qtSocketName(m_path));
        QVERIFY(late.waitForConnected(1000));
        late.write("late");
        QVERIFY(late.waitForBytesWritten(1000));
        // These extra turns of the event loop would let a listener without a firm cap take in more
        // peers.
        QTest::qWait(50);
        QCOMPARE(listener.peerCount(), ZLocalListener::MaxPeers);
        // Two batches of MaxPeers idle peers stand in front of late. If each batch is held for
        // IdleMs, late is served after about two such periods, and the limit of four leaves as
        // much again.
        QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("late"), ZLocalListener::IdleMs * 4);
        QTRY_VERIFY_WITH_TIMEOUT(idle.front()->state() == QLocalSocket::UnconnectedState, ZLocalListener::IdleMs * 2);
        QVERIFY(listener.peerCount() <= ZLocalListener::MaxPeers);
    }

    // Out of descriptors, accepting pauses; the socket stays and serves again.
    void runningOutOfDescriptorsKeepsTheSocket()
    {
        ZLocalListener listener;
        QVERIFY(listener.listen(m_path));
        QByteArray got;
        collect(listener, &got);
        rlimit saved;
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        // The peers are made first; then no descriptor is left to accept them with.
        auto idle = connectIdle(4);
        // dup() returns the lowest free number, so every descriptor below probe is in use. The
        // soft limit is one above the highest number allowed: if probe is 25, a limit of 25
        // permits 0 to 24, all taken.
        const int probe = ::dup(0);
        QVERIFY(probe >= 0);
        ::close(probe);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(probe);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &tight) == 0);
        QTest::qWait(300);
        QCOMPARE(listener.peerCount(), 0);
        QVERIFY(listener.isListening());
        // The old limit has to be back before sender is made, as a client socket needs a
        // descriptor too.
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
        idle.clear();
        QLocalSocket sender;
        sender.connectToServer(qtSocketName(m_path));
        QVERIFY(sender.waitForConnected(1000));
        sender.write("after");
        QVERIFY(sender.waitForBytesWritten(1000));
        QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("after"), ZLocalListener::IdleMs * 2);
        QVERIFY(QFileInfo::exists(m_path));
    }

    void anotherUsersPeerIsClosedUnread()
    {
        SecondAccount other;
        if (!other.isReady())
            QSKIP(qPrintable(other.why()));
        // A temporary directory is open to its owner only. Opening it, and the socket further
        // down, takes the file permissions out of the way, so that just the listener's own check
        // can keep the other user out.
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
        ZLocalListener listener;
        QVERIFY(listener.listen(m_path));
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0777) == 0);
        QSignalSpy connected(&listener, &ZLocalListener::connected);
        const QByteArray path = QFile::encodeName(m_path);
        QCOMPARE(SecondAccount::finish(other.start([&path] { return SecondAccount::sendTo(path, "forged"); })), 0);
        QLocalSocket mine;
        mine.connectToServer(qtSocketName(m_path));
        QVERIFY(mine.waitForConnected(1000));
        // The other user's peer came before mine. Had it been announced, the count would go on to
        // two, which the wait and the second comparison would catch.
        QTRY_COMPARE(connected.count(), 1);
        QTest::qWait(50);
        QCOMPARE(connected.count(), 1);
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0700) == 0);
    }
};

QTEST_GUILESS_MAIN(tst_ZLocalListener)
#include "tst_ZLocalListener.moc"
