/*
 * Drives a program's windows through a local socket, with the test as the listening side and the
 * key feed connecting to the address in EZX_KEYFEED. A line holds a key code in hexadecimal,
 * optionally a hold time in milliseconds and a window name, and is answered by "ok" and the code.
 * initTestCase() makes the connection that send() and nextReply() share, so the tests that deliver
 * keys depend on it. The two refusal tests start further feeds towards sockets of their own.
 */
#include "QtSocketName.h"
#include "SecondAccount.h"
#include "ZKeyFeed.h"
#include "ZModalDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Records the key events it gets. The clock starts at the first press, so releasedAt is the time
// the key was held; releases made by auto-repeat do not set it.
class KeyWindow : public QWidget
{
public:
    explicit KeyWindow(const char *name) { setObjectName(name); }
    QList<int> presses;
    int releases = 0;
    // "P", "R" and, repeated, "p", "r", in the order they came.
    QString trace;
    QElapsedTimer clock;
    qint64 releasedAt = -1;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!clock.isValid())
            clock.start();
        presses << e->key();
        trace += e->isAutoRepeat() ? 'p' : 'P';
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        ++releases;
        trace += e->isAutoRepeat() ? 'r' : 'R';
        if (!e->isAutoRepeat())
            releasedAt = clock.elapsed();
    }
};
}

class tst_ZKeyFeed : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QLocalServer m_server;
    QLocalSocket *m_feed = nullptr;

    void send(const QByteArray &line)
    {
        m_feed->write(line);
        m_feed->flush();
    }
    // Waits up to 8 seconds and returns an empty array on timeout. The feed lives in this same
    // process, so the wait has to run the event loop for keys to be delivered at all.
    QByteArray nextReply()
    {
        if (!m_feed->canReadLine() && !QTest::qWaitFor([this] { return m_feed->canReadLine(); }, 8000))
            return {};
        return m_feed->readLine();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen(qtSocketName(m_tmp.filePath("keys"))));
        qputenv("EZX_KEYFEED", m_tmp.filePath("keys").toUtf8());
        ZKeyFeed::startFromEnvironment(qApp);
        QVERIFY(m_server.waitForNewConnection(5000));
        // The server stays the owner of this socket, so the test does not delete it.
        m_feed = m_server.nextPendingConnection();
        QVERIFY(m_feed);
        // What the program starts is not driven by the test.
        QVERIFY(!qEnvironmentVariableIsSet("EZX_KEYFEED"));
    }

    // A relative name would be looked for in the temporary folder.
    void aRelativeFeedIsRefused()
    {
        QTemporaryDir tmp;
        // Qt looks for a relative socket name in the temporary folder. Pointing that at the
        // listening socket makes the name reachable, so that a missing connection means refusal
        // and not a wrong path.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        QLocalServer server;
        QVERIFY(server.listen(qtSocketName(tmp.filePath("feed"))));
        qputenv("EZX_KEYFEED", "feed");
        ZKeyFeed::startFromEnvironment(qApp);
        qunsetenv("TMPDIR");
        QVERIFY(!server.waitForNewConnection(200));
    }

    // Another user's socket would drive this program as its user.
    void aForeignFeedIsRefused()
    {
        SecondAccount other;
        if (!other.isReady())
            QSKIP(qPrintable(other.why()));
        QTemporaryDir shared;
        // A temporary directory is open to its owner alone; the other account needs write access
        // to make its socket there.
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QByteArray path = QFile::encodeName(shared.filePath("keys"));
        int record[2];
        QVERIFY(::pipe2(record, O_CLOEXEC) == 0);
        const pid_t child = other.start([&path, &record] {
            const int fd = SecondAccount::listenAt(path);
            if (fd < 0)
                return 1;
            SecondAccount::relay(fd, record[1], 1000);
            return 0;
        });
        ::close(record[1]);
        // Without this wait the connection could fail simply because the socket is not there yet.
        QTRY_VERIFY(QFileInfo::exists(QFile::decodeName(path)));
        qputenv("EZX_KEYFEED", path);
        ZKeyFeed::startFromEnvironment(qApp);
        char got = 0;
        // Zero means end of file: the child wrote nothing into the pipe. It can be seen only
        // because this process closed its own write end above; otherwise the read would block.
        QCOMPARE(::read(record[0], &got, 1), ssize_t(0));
        ::close(record[0]);
        QCOMPARE(SecondAccount::finish(child), 0);
    }

    void keyToTheActiveWindow()
    {
        KeyWindow w("W");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The first line is not a key and gets no answer, so the first reply belongs to the second
        // line. 1000015 is Qt::Key_Down in hexadecimal.
        send("not a key\n1000015\n");
        QCOMPARE(nextReply(), QByteArray("ok 1000015\n"));
        QCOMPARE(w.presses, QList<int>{Qt::Key_Down});
        QCOMPARE(w.releases, 1);
    }

    // A held key repeats the way a window system's key repeat does, and the
    // answer comes once it is let go.
    void heldKeyRepeats()
    {
        KeyWindow w("Held");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        send("35:600 Held\n");
        QCOMPARE(nextReply(), QByteArray("ok 35\n"));
        // One real press, then at least one pair of repeated release and press, and the real
        // release last, as in "PrprR".
        QVERIFY2(QRegularExpression(QStringLiteral("^P(rp)+R$")).match(w.trace).hasMatch(), qPrintable(w.trace));
        QVERIFY2(w.releasedAt >= 600, qPrintable(QString::number(w.releasedAt)));
        for (int key : std::as_const(w.presses))
            QCOMPARE(key, int(Qt::Key_5));
    }

    // A key for a named window waits until that window shows.
    void keyWaitsForItsWindow()
    {
        KeyWindow first("First");
        first.show();
        KeyWindow later("Later");
        send("31 Later\n");
        // Gives the feed time to deliver the key wrongly, to the window already showing.
        QTest::qWait(50);
        QVERIFY(later.presses.isEmpty());
        later.show();
        later.activateWindow();
        QCOMPARE(nextReply(), QByteArray("ok 31\n"));
        QCOMPARE(later.presses, QList<int>{Qt::Key_1});
        QVERIFY(first.presses.isEmpty());
    }

    // Keys reach the topmost running dialog, also from inside its nested loop.
    void keysReachARunningDialog()
    {
        ZModalDialog outer(nullptr, "Outer");
        ZModalDialog inner(nullptr, "Inner");
        int innerResult = -1;
        // Runs once the outer dialog's loop has started, so the inner loop is nested in it.
        QTimer::singleShot(0, &outer, [&] { innerResult = inner.exec(); });
        // 1000000 is Escape, which rejects a dialog. Both lines are sent ahead, and each has to
        // find its dialog by name, the inner one first.
        send("1000000 Inner\n1000000 Outer\n");
        QCOMPARE(outer.exec(), int(QDialog::Rejected));
        QCOMPARE(innerResult, int(QDialog::Rejected));
        QCOMPARE(nextReply(), QByteArray("ok 1000000\n"));
        QCOMPARE(nextReply(), QByteArray("ok 1000000\n"));
    }
};

QTEST_MAIN(tst_ZKeyFeed)
#include "tst_ZKeyFeed.moc"
