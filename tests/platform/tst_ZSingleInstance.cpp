/*
 * Checks that one instance per program folder counts as the first, and that a later start asks it
 * over a local socket to raise itself. init() gives each case a new private runtime folder and a
 * new program folder, so the files of one case stay out of the way of the next. Two objects in one
 * process stand for two starts; a start that has to die without cleaning up is played by a forked
 * child. The raise arrives once events are processed, so it is counted with a spy and polled.
 */
#include "QCopChannel.h"
#include "QtSocketName.h"
#include "SecondAccount.h"
#include "ZSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class tst_ZSingleInstance : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The folder XDG_RUNTIME_DIR names for the current case, created with mode 0700.
    QString m_runtime;
    // The program folder of the current case, with a slash at its end. Instances given the same
    // folder compete with each other.
    QString m_prog;

    // Sends the bytes as they are, without ZSingleInstance's own sending side. True means that the
    // connection was made, not that the message was accepted. The listener sits in this same
    // thread, but the system queues the connection and keeps the bytes until the test processes
    // events.
    static bool sendRaw(const QString &socketName, const QByteArray &bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(qtSocketName(socketName));
        if (!socket.waitForConnected(1000))
            return false;
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        return true;
    }

private slots:
    void init()
    {
        // The counter outlives the calls, so the first case gets run1 and prog1/, the second run2
        // and prog2/. A data row counts as a case of its own, since init() runs before each row.
        static int n = 0;
        m_runtime = m_dir.filePath(QStringLiteral("run%1").arg(++n));
        QVERIFY(QDir().mkpath(m_runtime));
        // mkpath() leaves the mode to the umask, and a runtime folder that others can enter is not
        // used.
        QVERIFY(::chmod(QFile::encodeName(m_runtime).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        m_prog = m_dir.filePath(QStringLiteral("prog%1/").arg(n));
        QVERIFY(QDir().mkpath(m_prog));
    }

    void secondStartRaisesTheFirst()
    {
        ZSingleInstance first(m_prog);
        QVERIFY(first.isFirst());
        QSignalSpy raised(&first, &ZSingleInstance::raiseRequested);
        ZSingleInstance second(m_prog);
        QVERIFY(!second.isFirst());
        // This is known as soon as the constructor returns, while the signal in the first instance
        // needs the event loop; hence the polling compare below.
        QVERIFY(second.raisedRunning());
        QTRY_COMPARE(raised.count(), 1);
    }

    void theSameFolderByAnotherPathIsTheSameInstance()
    {
        const QString link = m_dir.filePath(QStringLiteral("link"));
        QFile::remove(link);
        // absolutePath() has no slash at its end, so the link points at the folder by its plain
        // name.
        QVERIFY(QFile::link(QDir(m_prog).absolutePath(), link));
        ZSingleInstance first(m_prog);
        ZSingleInstance second(link + QStringLiteral("/"));
        QVERIFY(first.isFirst());
        QVERIFY(!second.isFirst());
        // The socket name does not depend on how the folder is spelled: the link, even with a
        // doubled slash, leads to the same one.
        QCOMPARE(ZSingleInstance::socketName(m_prog), ZSingleInstance::socketName(link + QStringLiteral("//")));
    }

    void otherFoldersRunSideBySide()
    {
        const QString other = m_dir.filePath(QStringLiteral("other/"));
        QVERIFY(QDir().mkpath(other));
        ZSingleInstance first(m_prog);
        ZSingleInstance second(other);
        QVERIFY(first.isFirst());
        QVERIFY(second.isFirst());
    }

    void theApplicationManagersRaiseMessage()
    {
        ZSingleInstance first(m_prog);
        QSignalSpy raised(&first, &ZSingleInstance::raiseRequested);
        const QString name = ZSingleInstance::socketName(m_prog);
        // With a private runtime folder the socket lies directly in it.
        QCOMPARE(QFileInfo(name).path(), m_runtime);
        // The message is put together by hand from channel, message and empty data. The channel
        // ends in the application's name, by which the receiver knows that it is meant.
        QVERIFY(sendRaw(name, QCopChannel::frame("EZX/Application/" + QCoreApplication::applicationName().toUtf8(),
                                                 "raise()", QByteArray())));
        QTRY_COMPARE(raised.count(), 1);
    }

    void otherFramesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray channel = "EZX/Application/" + QCoreApplication::applicationName().toUtf8();
        // The first three rows are whole frames that differ from the accepted one in a single
        // part: channel, message or data.
        QTest::newRow("another program") << QCopChannel::frame("EZX/Application/vantor", "raise()", QByteArray());
        QTest::newRow("another message") << QCopChannel::frame(channel, "quit()", QByteArray());
        QTest::newRow("with data") << QCopChannel::frame(channel, "raise()", "x");
        // With its last byte missing, the frame is still incomplete when the sender closes the
        // connection.
        QTest::newRow("cut short") << QCopChannel::frame(channel, "raise()", QByteArray()).chopped(1);
        QTest::newRow("junk") << QByteArray(4096, '\xff');
    }
    void otherFramesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        ZSingleInstance first(m_prog);
        QSignalSpy raised(&first, &ZSingleInstance::raiseRequested);
        QVERIFY(sendRaw(ZSingleInstance::socketName(m_prog), bytes));
        // No signal is expected, so there is nothing to poll for; processing events for 100 ms
        // gives a wrong raise the time to show.
        QTest::qWait(100);
        QCOMPARE(raised.count(), 0);
    }

    void theNextStartAfterAnEndIsFirst()
    {
        QScopedPointer<ZSingleInstance> first(new ZSingleInstance(m_prog));
        QVERIFY(first->isFirst());
        // Ending the instance frees its place. The next one must not only be first but also listen
        // again, which the raise from a third start shows.
        first.reset();
        ZSingleInstance next(m_prog);
        QVERIFY(next.isFirst());
        QSignalSpy raised(&next, &ZSingleInstance::raiseRequested);
        ZSingleInstance again(m_prog);
        QVERIFY(again.raisedRunning());
        QTRY_COMPARE(raised.count(), 1);
    }

    void aKilledInstanceLeavesNothingInTheWay()
    {
        // A child takes the lock and the socket and dies without cleaning up.
        const pid_t child = ::fork();
        if (child == 0) {
            // The object is not deleted and _exit() runs no destructors, so its files stay behind
            // as after a kill.
            new ZSingleInstance(m_prog);
            ::_exit(0);
        }
        int status = 0;
        // The child must have ended before the next start, or that start could find it still
        // running.
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Makes sure there really is a leftover socket file, without which the rest would prove
        // nothing.
        QVERIFY(QFileInfo::exists(ZSingleInstance::socketName(m_prog)));
        ZSingleInstance next(m_prog);
        QVERIFY(next.isFirst());
        QSignalSpy raised(&next, &ZSingleInstance::raiseRequested);
        // Being first is not enough: a live socket has to take the place of the dead one, and this
        // start has to reach it.
        ZSingleInstance again(m_prog);
        QVERIFY(again.raisedRunning());
        QTRY_COMPARE(raised.count(), 1);
    }

    // Someone who makes the temporary folder's "ezx-<uid>" first (or makes it
    // wide open) takes away the raise, never the guard: the lock is then taken
    // in the program folder.
    void aTempFolderNotPrivateKeepsTheGuard_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("another user's") << true;
        QTest::newRow("ours, mode 0755") << false;
    }
    void aTempFolderNotPrivateKeepsTheGuard()
    {
        QFETCH(bool, foreign);
        SecondAccount other;
        if (foreign && !other.isReady())
            QSKIP(qPrintable(other.why()));
        // A folder for each row, with the blanks of the row's name turned into dashes, such as
        // "tmp-ours,-mode-0755".
        const QString tmp = m_dir.filePath(QStringLiteral("tmp-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(QDir().mkpath(tmp));
        // QTemporaryDir makes its folder for the owner alone; the other account has to pass
        // through it to reach tmp.
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
        // The mode usual for /tmp: everybody may create entries, and the sticky bit keeps users
        // from removing those of others.
        QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);
        const QByteArray folder = QFile::encodeName(tmp + QStringLiteral("/ezx-") + QString::number(::getuid()));
        // Makes the folder before any instance can. It returns 0 for success like an exit status,
        // so the other account's run and the direct call can be compared in the same way.
        auto squat = [&folder] { return ::mkdir(folder.constData(), 0755) == 0 ? 0 : 1; };
        QCOMPARE(foreign ? SecondAccount::finish(other.start(squat)) : squat(), 0);
        // Without XDG_RUNTIME_DIR the folder below the temporary one comes into play, and
        // QDir::tempPath() takes that from TMPDIR.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        {
            ZSingleInstance first(m_prog);
            ZSingleInstance second(m_prog);
            QVERIFY(first.isFirst());
            QVERIFY(!second.isFirst());
            QVERIFY(QFileInfo::exists(m_prog + QStringLiteral("/.ezx-instance.lock")));
            // QDir lists sockets as system entries and dot files as hidden ones, so both are asked
            // for; otherwise a file put there could be overlooked.
            QVERIFY(QDir(QFile::decodeName(folder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
        // Both instances ended with the block above, and their lock file has to be gone with them.
        QVERIFY(!QFileInfo::exists(m_prog + QStringLiteral("/.ezx-instance.lock")));
        ZSingleInstance next(m_prog);
        QVERIFY(next.isFirst());
        qunsetenv("TMPDIR");
        // Undoes the wider mode for the cases that follow, as the line before does for TMPDIR.
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0700) == 0);
    }

    // An instance that could not tidy up (its X server died) leaves its files;
    // a start removes them, but never those of an instance that still runs.
    void staleFilesOfEndedInstancesAreCleared()
    {
        const QString ended = m_dir.filePath(QStringLiteral("ended%1/").arg(QString::fromLatin1(QTest::currentTestFunction())));
        const QString running = m_dir.filePath(QStringLiteral("running/"));
        QVERIFY(QDir().mkpath(ended));
        QVERIFY(QDir().mkpath(running));
        const pid_t child = ::fork();
        if (child == 0) {
            new ZSingleInstance(ended);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QString endedSocket = ZSingleInstance::socketName(ended);
        // The lock lies beside the socket under the same name, with the last five characters
        // replaced by ".lock".
        const QString endedLock = endedSocket.chopped(5) + QStringLiteral(".lock");
        QVERIFY(QFileInfo::exists(endedSocket));
        QVERIFY(QFileInfo::exists(endedLock));
        // Alive while the next instance clears up, so the folder then holds files of an ended and
        // of a running instance.
        ZSingleInstance stillRunning(running);
        ZSingleInstance start(m_prog);
        QVERIFY(start.isFirst());
        QVERIFY(!QFileInfo::exists(endedSocket));
        QVERIFY(!QFileInfo::exists(endedLock));
        QVERIFY(QFileInfo::exists(ZSingleInstance::socketName(running)));
        // The file's presence alone does not show that the running instance can still be reached;
        // a further start that raises it does.
        ZSingleInstance second(running);
        QVERIFY(!second.isFirst());
        QVERIFY(second.raisedRunning());
    }

    void aRuntimeFolderOthersCanEnterIsNotUsed()
    {
        QVERIFY(::chmod(QFile::encodeName(m_runtime).constData(), 0755) == 0);
        const QString name = ZSingleInstance::socketName(m_prog);
        QVERIFY(!name.startsWith(m_runtime));
        // The fallback carries the user id, so user 1000 with /tmp as temporary folder gets
        // /tmp/ezx-1000.
        QCOMPARE(QFileInfo(name).path(), QDir::tempPath() + QStringLiteral("/ezx-") + QString::number(::getuid()));
        ZSingleInstance first(m_prog);
        ZSingleInstance second(m_prog);
        QVERIFY(first.isFirst());
        QVERIFY(!second.isFirst());
    }
};

// Sockets and signals need an event loop but no display, so the test runs without a GUI
// application.
QTEST_GUILESS_MAIN(tst_ZSingleInstance)
#include "tst_ZSingleInstance.moc"
