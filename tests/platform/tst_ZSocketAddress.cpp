#include "ZLocalListener.h"
#include "ZLocalStream.h"
#include "ZSocketAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Local sockets at paths longer than a socket address holds, as below a deep
// temporary folder: reached through their folder.
class tst_ZSocketAddress : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // A folder whose path alone is longer than an address.
    QString deepFolder()
    {
        const QString deep = m_dir.filePath(QString(120, QLatin1Char('d')) + QLatin1Char('/') + QString(60, QLatin1Char('e')));
        return QDir().mkpath(deep) ? deep : QString();
    }

private slots:
    void validity_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        const QString deep = deepFolder();
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("short") << QStringLiteral("/s") << true;
        QTest::newRow("below a deep folder") << deep + QStringLiteral("/s") << true;
        QTest::newRow("a deep folder that is missing") << deep + QStringLiteral("/missing/s") << false;
        QTest::newRow("a name too long by itself") << m_dir.filePath(QString(120, QLatin1Char('n'))) << false;
        QTest::newRow("a folder, no name") << deep + QLatin1Char('/') << false;
    }
    void validity()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QCOMPARE(ZSocketAddress(QFile::encodeName(path)).isValid(), valid);
    }

    // The socket file lies at the deep path itself, the user's own, and goes
    // with its listener; a stream connects to it by that path.
    void listensAndConnectsBelowADeepFolder()
    {
        const QString path = deepFolder() + QStringLiteral("/sock");
        QVERIFY(QFile::encodeName(path).size() > 200);
        QByteArray got;
        {
            ZLocalListener listener;
            QVERIFY(listener.listen(path));
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0);
            QVERIFY(S_ISSOCK(st.st_mode));
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            connect(&listener, &ZLocalListener::connected, &listener, [&got](ZLocalStream *peer) {
                connect(peer, &ZLocalStream::readyRead, peer, [&got, peer] { got += peer->readAll(); });
            });
            const auto stream = ZLocalStream::connectTo(path, 1000);
            QVERIFY(stream);
            stream->write("hello");
            QVERIFY(stream->waitForBytesWritten(1000));
            QTRY_COMPARE(got, QByteArray("hello"));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!ZLocalStream::connectTo(path, 100));
    }
};

QTEST_GUILESS_MAIN(tst_ZSocketAddress)
#include "tst_ZSocketAddress.moc"
