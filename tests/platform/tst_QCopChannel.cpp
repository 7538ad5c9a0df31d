#include "OddNames.h"
#include "QCopChannel.h"
#include "RecordingProgram.h"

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
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/m/caf\xe9 \xc3(.txt")));
        QVERIFY(am.waitForReadyRead(5000));
        QCOMPARE(am.readLine(), QByteArray("/AM/Launcher autoOpen4NoLockCheck \"/m/caf\\xe9 \\xc3(.txt\"\n"));
        am.kill();
        am.waitForFinished();
    }

    // The name's string for readers of the old form, then its exact bytes.
    void fileNameDataCarriesTheBytes_data() { OddNames::addRows(); }
    void fileNameDataCarriesTheBytes()
    {
        QFETCH(QByteArray, name);
        const QByteArray data = QCopChannel::fileNameData("/d/" + name);
        QDataStream in(data);
        QString text;
        QByteArray bytes;
        in >> text >> bytes;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(text, QString::fromUtf8("/d/" + name));
        QCOMPARE(bytes, "/d/" + name);
        QCOMPARE(QCopChannel::fileNameFrom(data), "/d/" + name);
    }

    void oldMessagesStayReadable()
    {
        QCOMPARE(QCopChannel::fileNameFrom(pathData(QStringLiteral("/m/caf\u00e9"))), QByteArray("/m/caf\xc3\xa9"));
        QCOMPARE(QCopChannel::fileNameFrom(QByteArray::fromHex("00000004002f0061")), QByteArray("/a"));
        QCOMPARE(QCopChannel::fileNameFrom(QByteArray::fromHex("000000")), QByteArray());
        QCOMPARE(QCopChannel::fileNameFrom(QByteArray::fromHex("00000004002f0061000000ff61")), QByteArray());
    }

    // ezx-am hands the desktop's opener (here a recording one on the PATH) the
    // exact bytes, as one argument.
    void appManagerOpensTheExactBytes_data() { OddNames::addRows(); }
    void appManagerOpensTheExactBytes()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir bin;
        const RecordingProgram opener(bin.filePath("xdg-open"), bin.filePath("log"));
        QVERIFY(opener.install());
        QProcess am;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
        am.setProcessEnvironment(env);
        am.setProgram(QStringLiteral(SUITE_PROGRAMS_DIR "/ezx-am/ezx-am"));
        am.start();
        QVERIFY(am.waitForStarted());
        QVERIFY(am.waitForReadyRead(5000));
        QVERIFY(am.readLine().startsWith("listening on"));
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/m/" + name)));
        QTRY_COMPARE(opener.log(), RecordingProgram::call({opener.script().toUtf8(), "/m/" + name}));
        am.kill();
        am.waitForFinished();
    }
};

QTEST_MAIN(tst_QCopChannel)
#include "tst_QCopChannel.moc"
