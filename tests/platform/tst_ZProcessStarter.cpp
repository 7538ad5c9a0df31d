/*
 * Starts small shell scripts through run(), which waits and returns the exit status, and through
 * startDetached(), which tells only whether the start worked. Most scripts write what they saw to
 * a log in the shared temporary folder. After run() the log can be compared at once; after a
 * detached start it is polled, since the script may still be running. Logs are cleared or removed
 * before a start, so that older output cannot satisfy a check.
 */
#include "OddNames.h"
#include "RecordingProgram.h"
#include "TempTree.h"
#include "ZProcessStarter.h"

#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Programs started from byte arguments: every byte arrives as given, the
// detached start leaves no child of ours behind, failures are reported.
class tst_ZProcessStarter : public QObject
{
    Q_OBJECT
    TempTree m_dir;

    // waitpid() for any child fails with ECHILD when the process has no child at all. A child
    // still running would give 0 and an ended one not yet reaped its pid, so both make this false.
    static bool noChildLeft()
    {
        errno = 0;
        return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
    }

    // Joins the path in bytes, so a name that is not valid text in the locale is not changed on
    // the way. An empty name gives the folder with a slash at its end.
    QByteArray at(const char *name) const { return QFile::encodeName(m_dir.tmp.path()) + '/' + name; }

private slots:
    void argumentsArriveByteForByte_data() { OddNames::addRows(); }
    void argumentsArriveByteForByte()
    {
        QFETCH(QByteArray, name);
        RecordingProgram rec(m_dir.path("rec"), m_dir.path("rec.log"));
        QVERIFY(rec.install());
        rec.clear();
        const QByteArray program = QFile::encodeName(rec.script());
        // The first entry of the list is argv[0], so the program's path is given there a second
        // time.
        QCOMPARE(ZProcessStarter::run(program, {program, name, "second word"}), 0);
        QCOMPARE(rec.log(), RecordingProgram::call({program, name, "second word"}));

        rec.clear();
        QVERIFY(ZProcessStarter::startDetached(program, {program, name}));
        QTRY_COMPARE(rec.log(), RecordingProgram::call({program, name}));
        QVERIFY(noChildLeft());
    }

    void programNamedInBytesIsStarted_data() { OddNames::addRows(); }
    void programNamedInBytesIsStarted()
    {
        QFETCH(QByteArray, name);
        const QByteArray log = at("started.log");
        const QByteArray program = at("") + name;
        // The script prints $0 and its argument count, each ended by a NUL byte, so a name with a
        // newline in it still compares exactly. With nothing but argv[0] passed the count is 0.
        QVERIFY(TestFile::writeAt(program, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$#\" > '" + log + "'\n"));
        QVERIFY(::chmod(program.constData(), 0700) == 0);
        ::unlink(log.constData());
        QVERIFY(ZProcessStarter::startDetached(program, {program}));
        QTRY_COMPARE(TestFile::readAt(log), program + '\0' + "0" + '\0');
        QVERIFY(noChildLeft());
    }

    // A descriptor opened without close-on-exec stays ours.
    void noDescriptorOfOursIsInherited()
    {
        const int fd = ::open(at("").constData(), O_RDONLY | O_DIRECTORY);
        // 0 to 2 are the standard streams, which the script has in any case, so the test needs a
        // higher number.
        QVERIFY(fd > 2);
        const QByteArray log = at("fds.log");
        const QByteArray program = at("fds");
        // The script looks for the same number among its own descriptors and logs "open" if it is
        // there. "done" follows either way and shows that the script ran to its end. As it
        // appends, the log is removed before both starts.
        QVERIFY(TestFile::writeAt(program, "#!/bin/sh\n[ -e /proc/self/fd/" + QByteArray::number(fd) + " ] && echo open >> '"
                                               + log + "'\necho done >> '" + log + "'\n"));
        QVERIFY(::chmod(program.constData(), 0700) == 0);
        ::unlink(log.constData());
        QCOMPARE(ZProcessStarter::run(program, {program}), 0);
        QCOMPARE(TestFile::readAt(log), QByteArray("done\n"));
        ::unlink(log.constData());
        QVERIFY(ZProcessStarter::startDetached(program, {program}));
        QTRY_COMPARE(TestFile::readAt(log), QByteArray("done\n"));
        ::close(fd);
    }

    // 127 too is the program's own, not taken for a failed start.
    void runGivesTheExitStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("3") << 3;
        QTest::newRow("127") << 127;
    }
    void runGivesTheExitStatus()
    {
        QFETCH(int, status);
        const QByteArray program = at("exits");
        // If a line could be read, the script would leave with 9; at the end of input && skips
        // that exit and the row's status is returned.
        QVERIFY(TestFile::writeAt(program, "#!/bin/sh\nread line && exit 9\nexit " + QByteArray::number(status) + "\n"));
        QVERIFY(::chmod(program.constData(), 0700) == 0);
        // Standard input is /dev/null: the read ends at once.
        QCOMPARE(ZProcessStarter::run(program, {program}), status);
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        // Empty content means that no file is made, and the mode is not used.
        QTest::newRow("missing") << QByteArray() << 0;
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << 0600;
        // Executable, but with neither a #! line nor a binary format: the kernel refuses it, where
        // a shell would go on to run it as a script.
        QTest::newRow("no format") << QByteArray("just text\n") << 0700;
    }
    void failuresAreReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        // The rows share this path, so a file left by the row before is removed first.
        const QByteArray program = at("bad");
        ::unlink(program.constData());
        if (!content.isEmpty()) {
            QVERIFY(TestFile::writeAt(program, content));
            QVERIFY(::chmod(program.constData(), mode_t(mode)) == 0);
        }
        QVERIFY(!ZProcessStarter::startDetached(program, {program}));
        // -1 lies outside the exit statuses 0 to 255, so a failed start cannot be mistaken for a
        // program's own result.
        QCOMPARE(ZProcessStarter::run(program, {program}), -1);
        QVERIFY(noChildLeft());
        // An empty list has not even an argv[0]; this too comes back as a failure.
        QVERIFY(!ZProcessStarter::startDetached({}, {}));
        QCOMPARE(ZProcessStarter::run(program, {}), -1);
    }
};

QTEST_MAIN(tst_ZProcessStarter)
#include "tst_ZProcessStarter.moc"
