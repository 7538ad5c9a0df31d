#include "QCopChannel.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_QCopChannel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    static QByteArray pathData(const QString &path)
    {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << path;
        return data;
    }

private slots:
    void init()
    {
        static int n = 0;
        qputenv("EZX_QCOP_SOCKET", (m_dir.path() + QStringLiteral("/qcop%1").arg(++n)).toUtf8());
    }

    void noListenerIsSilent()
    {
        QVERIFY(!QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(QStringLiteral("/a"))));
    }

    void frameBytesOnTheWire()
    {
        QLocalServer server;
        QVERIFY(server.listen(QCopChannel::socketName()));
        QByteArray got;
        connect(&server, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *s = server.nextPendingConnection();
            connect(s, &QLocalSocket::readyRead, this, [&got, s] { got += s->readAll(); });
        });
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(QStringLiteral("/a b"))));
        const QByteArray expected = QByteArray::fromHex("0000000c") + "/AM/Launcher" + QByteArray::fromHex("00000014")
            + "autoOpen4NoLockCheck" + QByteArray::fromHex("0000000c" "00000008" "002f006100200062");
        QTRY_COMPARE(got, expected);
    }

    void channelReceivesItsMessages()
    {
        QCopChannel launcher("/AM/Launcher");
        QCopChannel other("/other");
        QVERIFY(QCopChannel::isListening());
        QSignalSpy spy(&launcher, &QCopChannel::received);
        QSignalSpy otherSpy(&other, &QCopChannel::received);
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(QStringLiteral("/x"))));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("autoOpen4NoLockCheck"));
        QCOMPARE(spy.at(0).at(1).toByteArray(), pathData(QStringLiteral("/x")));
        QCOMPARE(otherSpy.count(), 0);
    }

    void appManagerPrintsRequests()
    {
        QProcess am;
        am.setProgram(QStringLiteral(SUITE_PROGRAMS_DIR "/ezx-am/ezx-am"));
        am.setArguments({QStringLiteral("--print")});
        am.start();
        QVERIFY(am.waitForStarted());
        QVERIFY(am.waitForReadyRead(5000));
        QVERIFY(am.readLine().startsWith("listening on"));
        const QString odd = QStringLiteral("/tmp/it's \"odd\" $(x)\nname.txt");
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(odd)));
        QVERIFY(am.waitForReadyRead(5000));
        QCOMPARE(QString::fromUtf8(am.readLine()),
                 QStringLiteral("/AM/Launcher autoOpen4NoLockCheck \"/tmp/it's \\\"odd\\\" $(x)\\nname.txt\"\n"));
        am.kill();
        am.waitForFinished();
    }
};

QTEST_MAIN(tst_QCopChannel)
#include "tst_QCopChannel.moc"
