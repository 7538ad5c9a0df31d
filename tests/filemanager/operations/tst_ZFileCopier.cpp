/*
 * Runs the copier on real files in a temporary folder made anew for each test and data row, then
 * checks the result code, the bytes and often the whole tree. Two tests use the progress callback
 * as a hook: it is called while the source is still being read, so they can cut or extend the
 * source at a chosen percentage. Others prepare links, folders or a FIFO beforehand and expect a
 * replaced entry or a refusal that leaves no trace. One test copies in a forked child, where
 * system calls can be made to fail without touching the test process.
 */
#include "OpsFixture.h"
#include "ZFileCopier.h"
#include "ZFileId.h"

#include <QTest>

#include <cerrno>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

using namespace ops;

class tst_ZFileCopier : public QObject
{
    Q_OBJECT
private slots:
    void progressPerBlock_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("steps");
        // A step is reported at the start of each 1024-byte block, as the percentage done with its
        // fraction cut off: for 3000 bytes 0, 1024 * 100 / 3000 = 34 and 2048 * 100 / 3000 = 68.
        // The end is reported only where it falls on a block boundary, so 500 and 3000 bytes do
        // not reach 100, and an empty file reports nothing.
        QTest::newRow("short file") << 500 << QList<int>{0};
        QTest::newRow("3000 bytes") << 3000 << QList<int>{0, 34, 68};
        QTest::newRow("multiple of a block ends at 100") << 2048 << QList<int>{0, 50, 100};
        QTest::newRow("one block") << 1024 << QList<int>{0, 100};
        QTest::newRow("empty file") << 0 << QList<int>{};
        // 204801 bytes give 201 steps, for b from 0 to 200; the last is 204800 * 100 / 204801, cut
        // to 99. A block is about half a percent, so the same number can come twice in a row, and
        // repeats are expected too.
        QList<int> big;
        for (int b = 0; b <= 200; ++b)
            big.append(int(double(b) * 1024 * 100 / (200 * 1024 + 1)));
        QTest::newRow("over many chunks") << 200 * 1024 + 1 << big;
    }
    void progressPerBlock()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, steps);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // Filled with a pattern, so that a stretch left as zeros fails the final comparison.
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 7 + 3);
        QVERIFY(writeFile(root + "/src", data));
        QList<int> seen;
        ZFileCopier::Progress progress;
        progress.step = [&seen](int step) { seen.append(step); };
        QCOMPARE(ZFileCopier::copy(root + "/src", root + "/dst", progress), ZFileCopier::Copied);
        QCOMPARE(seen, steps);
        QCOMPARE(readFile(root + "/dst"), data);
    }

    void overwriteKeepsTargetModeAndLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", "new contents"));
        QVERIFY(writeFile(root + "/dst", "old"));
        ::chmod((root + "/dst").constData(), 0600);
        QVERIFY(ZFileCopier::CopyFile(dir.path() + "/src", dir.path() + "/dst"));
        QCOMPARE(readFile(root + "/dst"), QByteArray("new contents"));
        struct stat st;
        QVERIFY(::stat((root + "/dst").constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // The empty key is the folder itself; a temporary left beside the target would add a
        // fourth key.
        QCOMPARE(snapshot(root).keys(), (QList<QByteArray>{"", "dst", "src"}));
    }

    // A file system that keeps no modes (FAT through FUSE) answers fchmod and
    // fchown with ENOSYS: the copy still replaces the target. The child process
    // gets such answers from a seccomp filter.
    void filesystemWithoutModes()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", "new contents"));
        QVERIFY(writeFile(root + "/dst", "old"));
        // A seccomp filter stays for the life of a process, so a child takes it. The child leaves
        // through _exit, which runs no destructors: otherwise its copy of dir would delete the
        // folder that the parent still has to check.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Jump counts are instructions to skip: a match at index 1, 2 or 3 skips 3, 2 or 1 and
            // lands on index 5, the ENOSYS answer, while no match falls through to ALLOW at index
            // 4. Another call put in the list needs its own count and adds one to each jump before
            // it.
            sock_filter filter[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 3, 0),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchown, 2, 0),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            };
            sock_fprog program = {sizeof filter / sizeof filter[0], filter};
            // An unprivileged process may set a filter only after PR_SET_NO_NEW_PRIVS, hence the
            // order. Exit code 2 says that there is no filter, which the parent turns into a skip;
            // 1 stands for any result but Copied.
            if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
                ::_exit(2);
            ::_exit(ZFileCopier::copy(root + "/src", root + "/dst") == ZFileCopier::Copied ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The exit status has a meaning only after a normal exit, so a child killed by a signal
        // fails here.
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            QSKIP("no seccomp filter can be set here (qemu-user has none)");
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(readFile(root + "/dst"), QByteArray("new contents"));
    }

    // A large target has its blocks reserved before the copy; a source cut
    // short meanwhile leaves a copy of what it had, with nothing reserved past it.
    void shrinkingSourceLeavesNoReservedTail()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // Large enough for blocks to be reserved, and even the quarter left by the cut is 2 *
        // ReserveFrom.
        const qint64 size = 8 * ZFileCopier::ReserveFrom;
        QByteArray data(int(size), '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 13 + 1);
        QVERIFY(writeFile(root + "/src", data));
        ZFileCopier::Progress progress;
        bool cut = false;
        progress.step = [&](int percent) {
            // 10 percent lies well before the cut at 25, so there is still data ahead of the
            // reader. cut becomes true only when truncate succeeds, and then stops further tries.
            if (percent >= 10 && !cut)
                cut = ::truncate((root + "/src").constData(), size / 4) == 0;
        };
        QCOMPARE(ZFileCopier::copy(root + "/src", root + "/dst", progress), ZFileCopier::Copied);
        QVERIFY(cut);
        QCOMPARE(readFile(root + "/dst"), data.left(int(size / 4)));
        struct stat st;
        QVERIFY(::stat((root + "/dst").constData(), &st) == 0);
        // st_blocks counts units of 512 bytes. The data needs about size / 4 and a reservation
        // kept in full about size, so size / 2 tells the two apart.
        QVERIFY2(qint64(st.st_blocks) * 512 < size / 2, qPrintable(QString::number(qint64(st.st_blocks) * 512)));
    }

    // Holes are not written: the copy takes the blocks of the data only.
    void sparseFileKeepsItsHoles()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const qint64 size = qint64(256) << 20;
        const int fd = ::open((root + "/src").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(::pwrite(fd, "head", 4, 0) == 4 && ::pwrite(fd, "middle", 6, size / 2) == 6);
        // Only 10 bytes are written, 4 at the start and 6 at 128 MiB; ftruncate extends the file
        // to 256 MiB with a hole.
        QVERIFY(::ftruncate(fd, off_t(size)) == 0);
        ::close(fd);
        QList<int> steps;
        ZFileCopier::Progress progress;
        progress.step = [&steps](int percent) { steps.append(percent); };
        QCOMPARE(ZFileCopier::copy(root + "/src", root + "/dst", progress), ZFileCopier::Copied);
        struct stat st;
        QVERIFY(::stat((root + "/dst").constData(), &st) == 0);
        QCOMPARE(qint64(st.st_size), size);
        // 1 MiB leaves room for the two pieces of data rounded up to blocks; holes written out
        // would take 256 MiB.
        QVERIFY2(qint64(st.st_blocks) * 512 <= 1 << 20, qPrintable(QString::number(qint64(st.st_blocks) * 512)));
        const QByteArray copy = readFile(root + "/dst");
        QCOMPARE(copy.left(4), QByteArray("head"));
        QCOMPARE(copy.mid(int(size / 2), 6), QByteArray("middle"));
        // Holes read as zeros, so all but the 4 + 6 written bytes must be zero.
        QCOMPARE(copy.count('\0'), int(size) - 10);
        // Skipped holes count as progress: the last step is 100, the size being a multiple of
        // 1024.
        QVERIFY(!steps.isEmpty() && steps.last() == 100);
    }

    // A source written while it is read is read again; written at every read,
    // it is not copied at all.
    void changedSource_data()
    {
        QTest::addColumn<int>("changes");
        QTest::newRow("once") << 1;
        QTest::newRow("at every read") << 2;
    }
    void changedSource()
    {
        QFETCH(int, changes);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", QByteArray(4 << 20, 'o')));
        int made = 0;
        ZFileCopier::Progress progress;
        int last = -1;
        progress.step = [&](int percent) {
            // In 4 MiB a percent spans about 41 blocks, so 50 is reported many times in a row.
            // Comparing with last picks the first of them, and a second read, which starts from 0,
            // can trigger again.
            const bool half = percent == 50 && last != 50; // once per read
            last = percent;
            // The increment comes last, so made goes up only when an append is due and counts the
            // appends.
            if (half && made < changes && ++made) {
                const int fd = ::open((root + "/src").constData(), O_WRONLY | O_APPEND);
                QVERIFY(::write(fd, "new", 3) == 3);
                ::close(fd);
            }
        };
        const ZFileCopier::Result result = ZFileCopier::copy(root + "/src", root + "/dst", progress);
        QCOMPARE(made, changes);
        if (changes == 1) {
            QCOMPARE(result, ZFileCopier::Copied);
            QCOMPARE(readFile(root + "/dst"), readFile(root + "/src"));
        } else {
            // The appends stop at two, so a third read would have gone undisturbed and ended in
            // Copied. Changed therefore shows that the copier gives up after two spoiled reads.
            QCOMPARE(result, ZFileCopier::Changed);
            QVERIFY(!exists(root + "/dst"));
        }
    }

    // A link at the target is replaced as an entry: what it leads to, a file
    // or nothing yet, is never written or made.
    void linkAtTheTargetIsReplaced_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("dangling link") << true;
    }
    void linkAtTheTargetIsReplaced()
    {
        QFETCH(bool, dangling);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", "data"));
        if (!dangling)
            QVERIFY(writeFile(root + "/real", "old"));
        // The link text is relative, so it leads to the name real in the link's own folder.
        QVERIFY(::symlink("real", (root + "/link").constData()) == 0);
        QCOMPARE(ZFileCopier::copy(root + "/src", root + "/link"), ZFileCopier::Copied);
        // value() gives an empty array for a name that is not there, which is how the dangling row
        // checks that real was not made. F: marks a regular file, so the next check also shows
        // that link is no longer a link.
        QCOMPARE(snapshot(root).value("real"), dangling ? QByteArray() : QByteArray("F:old"));
        QCOMPARE(snapshot(root).value("link"), QByteArray("F:data"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("onto itself") << QByteArray("same") << int(ZFileCopier::SameFile);
        QTest::newRow("onto a hard link") << QByteArray("hard") << int(ZFileCopier::SameFile);
        QTest::newRow("onto a link to it") << QByteArray("link") << int(ZFileCopier::SameFile);
        QTest::newRow("a folder as source") << QByteArray("folder") << int(ZFileCopier::Failed);
        QTest::newRow("a missing source") << QByteArray("missing") << int(ZFileCopier::Failed);
        QTest::newRow("onto a folder") << QByteArray("ontofolder") << int(ZFileCopier::Failed);
        QTest::newRow("into a missing folder") << QByteArray("nofolder") << int(ZFileCopier::Failed);
    }
    void refusals()
    {
        QFETCH(QByteArray, how);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", "precious"));
        QVERIFY(makeDirs(root + "/sub"));
        QByteArray source = root + "/src";
        // As it stands this is the "onto itself" row; the other rows change one or both paths
        // below. For a hard or symbolic link, target is assigned inside the call that creates it.
        QByteArray target = root + "/src";
        if (how == "hard")
            QVERIFY(::link(source.constData(), (target = root + "/sub/src").constData()) == 0);
        else if (how == "link")
            QVERIFY(::symlink(source.constData(), (target = root + "/sub/src").constData()) == 0);
        else if (how == "folder")
            source = root + "/sub", target = root + "/copy";
        else if (how == "missing")
            source = root + "/gone", target = root + "/copy";
        else if (how == "ontofolder")
            target = root + "/sub";
        else if (how == "nofolder")
            target = root + "/none/src";
        // Taken after the set-up, so the comparison shows only what the copy did: a refusal must
        // leave contents and entries as they were, with no temporary added.
        const Snapshot before = snapshot(root);
        QCOMPARE(int(ZFileCopier::copy(source, target)), result);
        QCOMPARE(snapshot(root), before);
    }

    // The caller walked the source a moment ago; what is at the name when the
    // copy opens it decides: the walked file, another file put there (looked
    // at afresh and copied), or something that is no regular file, a link
    // included (refused, never waited on or read through).
    void walkedSourceIsCheckedWhenOpened_data()
    {
        QTest::addColumn<QByteArray>("since");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("unchanged") << QByteArray() << int(ZFileCopier::Copied) << QByteArray("walked");
        QTest::newRow("another file in its place") << QByteArray("file") << int(ZFileCopier::Copied) << QByteArray("other");
        QTest::newRow("a FIFO in its place") << QByteArray("fifo") << int(ZFileCopier::Failed) << QByteArray("<missing>");
        QTest::newRow("a link in its place") << QByteArray("link") << int(ZFileCopier::Failed) << QByteArray("<missing>");
    }
    void walkedSourceIsCheckedWhenOpened()
    {
        QFETCH(QByteArray, since);
        QFETCH(int, result);
        QFETCH(QByteArray, copied);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", "walked"));
        QVERIFY(writeFile(root + "/other", "other"));
        QVERIFY(writeFile(root + "/outside", "outside"));
        // Taken before the swap, as a caller's walk would have it. The file other exists at the
        // same time as src, so it has a different inode and the rename is sure to change the
        // identity.
        const ZFileId walked = ZFileId::of(root + "/src");
        // Nobody opens the FIFO for writing, so an open that waited for a writer would hang the
        // test. The link leads to a readable file, so following it would put "outside" in the
        // copy.
        if (since == "file")
            QVERIFY(::rename((root + "/other").constData(), (root + "/src").constData()) == 0);
        else if (since == "fifo")
            QVERIFY(::unlink((root + "/src").constData()) == 0 && ::mkfifo((root + "/src").constData(), 0644) == 0);
        else if (since == "link")
            QVERIFY(::unlink((root + "/src").constData()) == 0
                    && ::symlink((root + "/outside").constData(), (root + "/src").constData()) == 0);
        QCOMPARE(int(ZFileCopier::copy(root + "/src", root + "/dst", {}, ZFileCopier::NewModes, nullptr,
                                       ZFileCopier::AnyTarget, nullptr, &walked)),
                 result);
        // For the FIFO and link rows the expected text is readFile's answer for an absent file, so
        // this also checks that no target was made.
        QCOMPARE(readFile(root + "/dst"), copied);
    }
};

QTEST_MAIN(tst_ZFileCopier)
#include "tst_ZFileCopier.moc"
