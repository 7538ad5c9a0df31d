/*
 * Sends messages through QCopChannel and checks who gets them, against channels in this process, a
 * bare QLocalServer, the ezx-am program and a listener run by a second user. The socket is found
 * through environment variables, which belong to the whole process, so init() names a new socket
 * for each row and cleanup() undoes what a test has set. A test that wants another socket has to
 * change the environment before it makes a channel or sends. The tests with a second user run that
 * side in a child process and are skipped where no such user is available.
 */
#include "OddNames.h"
#include "QCopChannel.h"
#include "QtSocketName.h"
#include "RecordingProgram.h"
#include "SecondAccount.h"
#include "SuitePaths.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_QCopChannel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Runs a function as another user in a child process; finish() then gives its result, 0 for
    // success.
    SecondAccount m_other;
    // Kept apart from m_dir because sharedTemp() lets other users into it, while m_dir stays
    // private to this user.
    QTemporaryDir m_shared;

    // A temporary folder both users may write in, standing in for /tmp.
    QString sharedTemp()
    {
        // Each call makes a new folder, tmp1, tmp2 and so on, so no socket or folder of an earlier
        // test is in the way.
        static int n = 0;
        const QString tmp = m_shared.filePath(QStringLiteral("tmp%1").arg(++n));
        // mkdir is subject to the umask, so the final mode is set by chmod. 01777 is the mode of
        // /tmp: anyone may create files, but the sticky bit keeps users from removing each
        // other's.
        if (::chmod(QFile::encodeName(m_shared.path()).constData(), 0755) != 0
            || ::mkdir(QFile::encodeName(tmp).constData(), 0700) != 0 || ::chmod(QFile::encodeName(tmp).constData(), 01777) != 0)
            qFatal("cannot make %s", qPrintable(tmp));
        return tmp;
    }

    // What the other user's listener at path got, once it gave up waiting.
    // prepare runs first, as that user.
    QByteArray foreignListener(const QByteArray &path, const std::function<void()> &meanwhile,
                               const std::function<bool()> &prepare = [] { return true; })
    {
        int record[2];
        // O_CLOEXEC keeps the pipe out of programs started while the listener waits.
        if (::pipe2(record, O_CLOEXEC) != 0)
            return "no pipe";
        const pid_t child = m_other.start([&path, &record, &prepare] {
            // If prepare or the listening fails, the child ends with 1 and the caller gets the
            // failure text below.
            const int fd = prepare() ? SecondAccount::listenAt(path) : -1;
            if (fd < 0)
                return 1;
            SecondAccount::relay(fd, record[1], 1500);
            return 0;
        });
        ::close(record[1]);
        // The parent's writing end is closed by now, or the reading below would never end. Waiting
        // for the path makes sure meanwhile() meets the other user's socket and not an empty
        // place.
        if (QTest::qWaitFor([&path] { return QFileInfo::exists(QFile::decodeName(path)); }, 5000))
            meanwhile();
        QByteArray got;
        char buffer[512];
        ssize_t n;
        // This blocks until the child closes its end, so everything the listener passed on has
        // been read before the child is collected.
        while ((n = ::read(record[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, n);
        ::close(record[0]);
        // The failure text is not empty, so a listener that did not work cannot pass for one that
        // got nothing.
        return SecondAccount::finish(child) == 0 ? got : QByteArray("the listener failed");
    }

    // With the two other variables gone, TMPDIR decides where the program puts its socket.
    static QProcessEnvironment withTemp(const QString &tmp)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("EZX_QCOP_SOCKET"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), tmp);
        return env;
    }

    // The old form of a message: the string alone, without the exact bytes that fileNameData()
    // adds. "/a" becomes the length 00000004 in bytes, then 002f 0061.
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

    void cleanup()
    {
        // QtTest calls this after a failed test too. The name kept by takeSocketFromEnvironment()
        // is not in the environment, so it is reset separately.
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        QCopChannel::setSocketName(QString());
    }

    // Without a runtime folder the socket is in a folder of the user's own in
    // the temporary folder; another user who listens where it used to be, or
    // makes that folder first, gets nothing, and the channel still works.
    void aForeignListenerGetsNothing()
    {
        if (!m_other.isReady())
            QSKIP(qPrintable(m_other.why()));
        const QString tmp = sharedTemp();
        const QString uid = QString::number(::getuid());
        // For user 1000 the other user listens at ezx-qcop-1000, while the channel is expected at
        // ezx-1000/ezx-qcop.
        const QByteArray squatted = QFile::encodeName(tmp + QStringLiteral("/ezx-qcop-") + uid);
        QProcess am;
        am.setProcessEnvironment(withTemp(tmp));
        // A check that fails inside the function leaves just that function, so the program is
        // still killed below.
        const QByteArray got = foreignListener(squatted, [&] {
            am.start(SuitePaths::programs(QStringLiteral("/ezx-am/ezx-am")), {QStringLiteral("--print")});
            QVERIFY(am.waitForReadyRead(5000));
            QCOMPARE(QString::fromUtf8(am.readLine()),
                     QStringLiteral("listening on %1/ezx-%2/ezx-qcop\n").arg(tmp, uid));
            // Now this process has to find the socket by TMPDIR alone, and must arrive at the same
            // path as ezx-am.
            qunsetenv("EZX_QCOP_SOCKET");
            qputenv("TMPDIR", QFile::encodeName(tmp));
            QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/home/a.mp3")));
            QVERIFY(am.waitForReadyRead(5000));
            QCOMPARE(am.readLine(), QByteArray("/AM/Launcher autoOpen4NoLockCheck \"/home/a.mp3\"\n"));
        });
        am.kill();
        am.waitForFinished();
        QCOMPARE(got, QByteArray());
        struct stat folder;
        // lstat does not follow a link, so a link to some private folder would not pass. The mask
        // leaves out the file type and keeps the permission bits.
        QVERIFY(::lstat(QFile::encodeName(tmp + QStringLiteral("/ezx-") + uid).constData(), &folder) == 0);
        QCOMPARE(folder.st_uid, ::getuid());
        QCOMPARE(folder.st_mode & 07777, mode_t(0700));
    }

    // A folder of someone else's (or one others may enter) is not made private:
    // the channel is off rather than open to them.
    void aForeignFolderIsRefused()
    {
        if (!m_other.isReady())
            QSKIP(qPrintable(m_other.why()));
        const QString tmp = sharedTemp();
        const QByteArray folder = QFile::encodeName(tmp + QStringLiteral("/ezx-") + QString::number(::getuid()));
        // The other user listens at the very path the channel would choose, in a folder the last
        // argument has made beforehand as that user.
        const QByteArray got = foreignListener(folder + "/ezx-qcop", [&] {
            QVERIFY(QFileInfo(QFile::decodeName(folder)).ownerId() == m_other.uid());
            qunsetenv("EZX_QCOP_SOCKET");
            qputenv("TMPDIR", QFile::encodeName(tmp));
            // An empty name means the channel is off; sending and listening must both fail then.
            QCOMPARE(QCopChannel::socketName(), QString());
            QVERIFY(!QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/a")));
            QCopChannel listener("/AM/Launcher");
            QVERIFY(!QCopChannel::isListening());
        }, [&folder] { return ::mkdir(folder.constData(), 0777) == 0 && ::chmod(folder.constData(), 0777) == 0; });
        QCOMPARE(got, QByteArray());
    }

    void aForeignSocketNamedByTheEnvironmentIsRefused()
    {
        if (!m_other.isReady())
            QSKIP(qPrintable(m_other.why()));
        const QByteArray path = QFile::encodeName(sharedTemp() + QStringLiteral("/qcop"));
        // The name is absolute and given outright, so it is the owner of the socket that has to
        // lead to the refusal, before a byte is sent.
        const QByteArray got = foreignListener(path, [&] {
            qputenv("EZX_QCOP_SOCKET", path);
            QVERIFY(!QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/a")));
        });
        QCOMPARE(got, QByteArray());
    }

    // Another user who can reach the socket is hung up on unread.
    void framesOfAnotherUserAreDropped()
    {
        if (!m_other.isReady())
            QSKIP(qPrintable(m_other.why()));
        const QByteArray path = QFile::encodeName(sharedTemp() + QStringLiteral("/qcop"));
        qputenv("EZX_QCOP_SOCKET", path);
        QCopChannel launcher("/AM/Launcher");
        QVERIFY(QCopChannel::isListening());
        // Connecting to a socket needs write permission on it. Opening it to everyone makes sure
        // the other user gets through, so the drop is due to who is sending and not to the file
        // mode.
        QVERIFY(::chmod(path.constData(), 0777) == 0);
        QSignalSpy spy(&launcher, &QCopChannel::received);
        const QByteArray forged = QCopChannel::frame("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/forged"));
        const pid_t child = m_other.start([&path, &forged] { return SecondAccount::sendTo(path, forged); });
        // The forged frame is sent before the user's own, so it would be the first in the spy if
        // it were let through.
        QCOMPARE(SecondAccount::finish(child), 0);
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/mine")));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(QCopChannel::fileNameFrom(spy.at(0).at(1).toByteArray()), QByteArray("/mine"));
        // Leaves time for a forged message that arrives late.
        QTest::qWait(100);
        QCOMPARE(spy.count(), 1);
    }

    // A relative name would be looked for in the temporary folder.
    void aRelativeSocketNameIsRefused()
    {
        qputenv("EZX_QCOP_SOCKET", "qcop-relative");
        QCOMPARE(QCopChannel::socketName(), QString());
        QCopChannel launcher("/AM/Launcher");
        QVERIFY(!QCopChannel::isListening());
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/qcop-relative")));
    }

    void theSocketIsTakenOutOfTheEnvironment()
    {
        const QByteArray name = qgetenv("EZX_QCOP_SOCKET");
        QCopChannel::takeSocketFromEnvironment();
        // Programs started from now on do not inherit the name, while this process still knows it.
        QVERIFY(!qEnvironmentVariableIsSet("EZX_QCOP_SOCKET"));
        QCOMPARE(QCopChannel::socketName(), QFile::decodeName(name));
    }

    void noListenerIsSilent()
    {
        // Nobody listens at the new name from init(), so sending reports false.
        QVERIFY(!QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(QStringLiteral("/a"))));
    }

    void frameBytesOnTheWire()
    {
        QLocalServer server;
        QVERIFY(server.listen(qtSocketName(QCopChannel::socketName())));
        QByteArray got;
        connect(&server, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *s = server.nextPendingConnection();
            connect(s, &QLocalSocket::readyRead, this, [&got, s] { got += s->readAll(); });
        });
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(QStringLiteral("/a b"))));
        // Each of the three parts has its length before it in four bytes, highest first: 0x0c is
        // 12 for the channel, 0x14 is 20 for the message. The data is 12 bytes, made of the
        // string's own length 8 and four characters of two bytes.
        const QByteArray expected = QByteArray::fromHex("0000000c") + "/AM/Launcher" + QByteArray::fromHex("00000014")
            + "autoOpen4NoLockCheck" + QByteArray::fromHex("0000000c" "00000008" "002f006100200062");
        // The bytes may come in several reads, so they are collected until they match.
        QTRY_COMPARE(got, expected);
    }

    void channelReceivesItsMessages()
    {
        // Both channels are in one process and share the socket, so the channel name in the
        // message has to pick the receiver.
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
        am.setProgram(SuitePaths::programs(QStringLiteral("/ezx-am/ezx-am")));
        am.setArguments({QStringLiteral("--print")});
        am.start();
        QVERIFY(am.waitForStarted());
        QVERIFY(am.waitForReadyRead(5000));
        QVERIFY(am.readLine().startsWith("listening on"));
        // The line break has to be printed as \n, or the request would take two lines and
        // readLine() would return half of it. Double quotes are escaped too; the single quote and
        // $ stay as they are.
        const QString odd = QStringLiteral("/tmp/it's \"odd\" $(x)\nname.txt");
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", pathData(odd)));
        QVERIFY(am.waitForReadyRead(5000));
        QCOMPARE(QString::fromUtf8(am.readLine()),
                 QStringLiteral("/AM/Launcher autoOpen4NoLockCheck \"/tmp/it's \\\"odd\\\" $(x)\\nname.txt\"\n"));
        // Neither \xe9 nor \xc3 before a bracket is valid UTF-8 here, so each is printed as its
        // hex code instead of being lost.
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
        // Nothing may follow the two fields.
        QVERIFY(in.atEnd());
        // Decoding replaces bytes that are not UTF-8, so for such names the text is not exact and
        // fileNameFrom() has to use the bytes.
        QCOMPARE(text, QString::fromUtf8("/d/" + name));
        QCOMPARE(bytes, "/d/" + name);
        QCOMPARE(QCopChannel::fileNameFrom(data), "/d/" + name);
    }

    void oldMessagesStayReadable()
    {
        QCOMPARE(QCopChannel::fileNameFrom(pathData(QStringLiteral("/m/caf\u00e9"))), QByteArray("/m/caf\xc3\xa9"));
        QCOMPARE(QCopChannel::fileNameFrom(QByteArray::fromHex("00000004002f0061")), QByteArray("/a"));
        // Three bytes are too short even for a length.
        QCOMPARE(QCopChannel::fileNameFrom(QByteArray::fromHex("000000")), QByteArray());
        // The string "/a" is whole, but the bytes after it claim a length of 255 and there is one.
        // The result is empty, not "/a".
        QCOMPARE(QCopChannel::fileNameFrom(QByteArray::fromHex("00000004002f0061000000ff61")), QByteArray());
    }

    // ezx-am answers each open request: whether the opener (a recording one on
    // the PATH, or none at all) took the file, and which opener it was.
    void appManagerAnswersWhetherItOpened_data()
    {
        QTest::addColumn<bool>("opener");
        QTest::newRow("opener") << true;
        QTest::newRow("no opener") << false;
    }
    void appManagerAnswersWhetherItOpened()
    {
        QFETCH(bool, opener);
        QTemporaryDir bin;
        const RecordingProgram xdgOpen(bin.filePath("xdg-open"), bin.filePath("log"));
        if (opener)
            QVERIFY(xdgOpen.install());
        QProcess am;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The PATH holds just this folder, so an xdg-open installed on the machine cannot be found
        // in the "no opener" row.
        env.insert(QStringLiteral("PATH"), bin.path());
        am.setProcessEnvironment(env);
        am.start(SuitePaths::programs(QStringLiteral("/ezx-am/ezx-am")), QStringList());
        QVERIFY(am.waitForReadyRead(5000));
        QVERIFY(am.readLine().startsWith("listening on"));
        QObject context;
        QByteArray message, data;
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/m/a.txt"), &context,
                                  [&](const QByteArray &m, const QByteArray &d) {
                                      message = m;
                                      data = d;
                                  }));
        QTRY_VERIFY(!message.isEmpty());
        QCOMPARE(message, opener ? QByteArray("opened") : QByteArray("notOpened"));
        // The answer names the script that was started, or the name that was looked for in vain.
        QCOMPARE(QCopChannel::fileNameFrom(data), opener ? QFile::encodeName(xdgOpen.script()) : QByteArray("xdg-open"));
        // A sender that wants no answer hangs up first, and the manager goes on.
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/m/b.txt")));
        // Without an opener there is no log to wait for; that row just checks that the manager
        // still runs.
        if (opener)
            QTRY_VERIFY(xdgOpen.log().contains("/m/b.txt"));
        QCOMPARE(am.state(), QProcess::Running);
        am.kill();
        am.waitForFinished();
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
        // The recording opener comes first and hides an installed one; the system folders stay for
        // the commands a script may need.
        env.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
        am.setProcessEnvironment(env);
        am.setProgram(SuitePaths::programs(QStringLiteral("/ezx-am/ezx-am")));
        am.start();
        QVERIFY(am.waitForStarted());
        QVERIFY(am.waitForReadyRead(5000));
        QVERIFY(am.readLine().startsWith("listening on"));
        QVERIFY(QCopChannel::send("/AM/Launcher", "autoOpen4NoLockCheck", QCopChannel::fileNameData("/m/" + name)));
        // The opener runs after send() has returned, so its log is polled. The name must appear as
        // one argument, whatever is in it.
        QTRY_COMPARE(opener.log(), RecordingProgram::call({opener.script().toUtf8(), "/m/" + name}));
        am.kill();
        am.waitForFinished();
    }
};

QTEST_MAIN(tst_QCopChannel)
#include "tst_QCopChannel.moc"
