#include "ZKeyFeed.h"
#include "ZModalDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
class KeyWindow : public QWidget
{
public:
    explicit KeyWindow(const char *name) { setObjectName(name); }
    QList<int> presses;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override { presses << e->key(); }
    void keyReleaseEvent(QKeyEvent *) override { ++releases; }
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
    QByteArray nextReply()
    {
        if (!m_feed->canReadLine() && !QTest::qWaitFor([this] { return m_feed->canReadLine(); }, 8000))
            return {};
        return m_feed->readLine();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen(m_tmp.filePath("keys")));
        qputenv("EZX_KEYFEED", m_tmp.filePath("keys").toUtf8());
        ZKeyFeed::startFromEnvironment(qApp);
        QVERIFY(m_server.waitForNewConnection(5000));
        m_feed = m_server.nextPendingConnection();
        QVERIFY(m_feed);
    }

    void keyToTheActiveWindow()
    {
        KeyWindow w("W");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        send("not a key\n1000015\n");
        QCOMPARE(nextReply(), QByteArray("ok 1000015\n"));
        QCOMPARE(w.presses, QList<int>{Qt::Key_Down});
        QCOMPARE(w.releases, 1);
    }

    // A key for a named window waits until that window shows.
    void keyWaitsForItsWindow()
    {
        KeyWindow first("First");
        first.show();
        KeyWindow later("Later");
        send("31 Later\n");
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
        QTimer::singleShot(0, &outer, [&] { innerResult = inner.exec(); });
        send("1000000 Inner\n1000000 Outer\n");
        QCOMPARE(outer.exec(), int(QDialog::Rejected));
        QCOMPARE(innerResult, int(QDialog::Rejected));
        QCOMPARE(nextReply(), QByteArray("ok 1000000\n"));
        QCOMPARE(nextReply(), QByteArray("ok 1000000\n"));
    }
};

QTEST_MAIN(tst_ZKeyFeed)
#include "tst_ZKeyFeed.moc"
