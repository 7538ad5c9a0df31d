/*
 * Checks the writing of a file as a whole: the contents go through a temporary twin and take the
 * file's place on commit. The tests work on real files in a folder of their own and then look at
 * what is left: contents, permission bits, links and the number of entries. Either the static call
 * does it all, or an object goes through open, write and commit, and going out of scope before the
 * commit abandons the write. The last tests take the temporary names alone and ask which process
 * made them, where 0 stands for a name that is not one of these.
 */
#include "TestFile.h"
#include "ZAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Takes the bits of the entry itself, as lstat does not follow links; a caller who wants those of
// a link's target must pass the target. The -1 for a failed call equals no real mode, so a missing
// file fails the comparison.
int modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
}

class tst_ZAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    // What the writer leaves: the new contents, the right bits, a link kept
    // as a link, and nothing else in the folder.
    void replace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("new file") << "none";
        QTest::newRow("old file of mode 600") << "file";
        QTest::newRow("link to the file") << "link";
        QTest::newRow("dangling link") << "dangling";
    }
    void replace()
    {
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        const QString real = dir.filePath(QStringLiteral("real"));
        if (before == QLatin1String("file")) {
            QVERIFY(TestFile::write(path, "old"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (before == QLatin1String("link")) {
            QVERIFY(TestFile::write(real, "old"));
            QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
            QVERIFY(QFile::link(QStringLiteral("real"), path));
        } else if (before == QLatin1String("dangling")) {
            // The link is made before its target exists, so the write has to create "real" and
            // leave the link pointing to it.
            QVERIFY(QFile::link(QStringLiteral("real"), path));
        }
        // The umask can be read only by setting it, so it is set to 022 and put back at once. The
        // value is needed for the expected mode and for the check after the write.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QVERIFY(ZAtomicFile::replace(QFile::encodeName(path), "new contents"));
        QCOMPARE(TestFile::read(path), QByteArray("new contents"));
        const bool linked = before == QLatin1String("link") || before == QLatin1String("dangling");
        if (linked) {
            // The link was made with the relative text "real", but symLinkTarget() gives an
            // absolute path, hence the comparison with the full name.
            QCOMPARE(QFileInfo(path).symLinkTarget(), real);
            QCOMPARE(TestFile::read(real), QByteArray("new contents"));
        }
        // An existing file keeps its own bits, through a link too. The two cases without an old
        // file get what the umask leaves: with 022, 0666 becomes 0644.
        const int expected = before == QLatin1String("file") ? 0600
                             : before == QLatin1String("link") ? 0640 : int(0666 & ~mask);
        QCOMPARE(modeOf(linked ? real : path), expected);
        QCOMPARE(::umask(mask), mask); // never changed on the way
        // Hidden entries are counted because temporary names can begin with a dot. Two entries are
        // right for a link, the link and its target, and one otherwise.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), linked ? 2 : 1);
    }

    // A folder at the path is never replaced; an abandoned write leaves the
    // old file and no temporary.
    void refusalsLeaveTheOldState()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(!ZAtomicFile::replace(QFile::encodeName(dir.filePath(QStringLiteral("folder"))), "x"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        const QString path = dir.filePath(QStringLiteral("f"));
        QVERIFY(TestFile::write(path, "old"));
        {
            // The scope ends without a commit, so the destructor has to drop the half-written
            // contents before the checks below.
            ZAtomicFile file(QFile::encodeName(path));
            QVERIFY(file.open());
            QVERIFY(file.write("half", 4));
        }
        QCOMPARE(TestFile::read(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"f", "folder"}));
    }

    // A fixed twin name (the bookmark list's) is used, and a stale one replaced.
    void fixedTemporaryName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list"));
        // The leftover twin must neither stop the open nor leave its old text in the result.
        QVERIFY(TestFile::write(path + QLatin1Char('_'), "stale"));
        ZAtomicFile file(QFile::encodeName(path));
        // The name has to be set before open(), which is the call that creates the twin.
        file.setTemporaryName(QFile::encodeName(path + QLatin1Char('_')));
        QVERIFY(file.open());
        QVERIFY(QFileInfo::exists(path + QLatin1Char('_')));
        QVERIFY(file.write("new", 3) && file.commit());
        QCOMPARE(TestFile::read(path), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(path + QLatin1Char('_')));
    }

    void temporaryNames_data()
    {
        // Each row gives a bare file name without a folder and the process number expected from
        // it.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("owner");
        QTest::newRow("ours") << QByteArray(".orvane-1234-k3j") << 1234;
        QTest::newRow("no dash") << QByteArray(".orvane-1234") << 0;
        QTest::newRow("not a number") << QByteArray(".orvane-x1-k") << 0;
        QTest::newRow("someone else's") << QByteArray(".other-1234-k") << 0;
        // Read in base 36 this suffix is 2^64 - 1, the last one accepted; the row beyond 64 bits
        // ends in g instead of f and is one more.
        QTest::newRow("largest suffix") << QByteArray(".orvane-1234-3w5e11264sgsf") << 1234;
        // The user's own names that only look alike.
        QTest::newRow("words after the number") << QByteArray(".orvane-1234-my notes.txt") << 0;
        QTest::newRow("capitals") << QByteArray(".orvane-1234-K3J") << 0;
        QTest::newRow("nothing after the dash") << QByteArray(".orvane-1234-") << 0;
        QTest::newRow("second dash") << QByteArray(".orvane-1234-k3j-2") << 0;
        QTest::newRow("leading zero in the suffix") << QByteArray(".orvane-1234-0k3j") << 0;
        // A lenient number parser would read 01234 as 1234, and likewise +1234 below. Such
        // spellings must give 0, so that a name counts only in the exact form in which a number is
        // written out.
        QTest::newRow("leading zero in the number") << QByteArray(".orvane-01234-k3j") << 0;
        QTest::newRow("signed number") << QByteArray(".orvane-+1234-k3j") << 0;
        QTest::newRow("suffix beyond 64 bits") << QByteArray(".orvane-1234-3w5e11264sgsg") << 0;
        // This is 2^32 + 1234, so cutting it to 32 bits would wrongly give process 1234.
        QTest::newRow("number beyond a process id") << QByteArray(".orvane-4294968530-k3j") << 0;
    }
    void temporaryNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, owner);
        QCOMPARE(int(ZAtomicFile::temporaryOwner(name)), owner);
    }

    // Every name it makes is known again, whatever its random part.
    void ownTemporaryNames()
    {
        for (int i = 0; i < 1000; ++i) {
            // The sizeof counts the closing zero byte, which makes 8: the 7 characters of the
            // folder and the slash after it. What mid() leaves is the bare name.
            const QByteArray path = ZAtomicFile::temporaryIn("/folder");
            QCOMPARE(int(ZAtomicFile::temporaryOwner(path.mid(int(sizeof "/folder")))), int(::getpid()));
        }
    }
};

QTEST_MAIN(tst_ZAtomicFile)
#include "tst_ZAtomicFile.moc"
