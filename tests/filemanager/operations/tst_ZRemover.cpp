/*
 * Checks deletion of files and whole trees on a real disk, above all that nothing reached through
 * a symbolic link is lost. DeleteFile removes a path as it stands, removeCopied works from the
 * entries a ZTreeWalk kept, and removeCopiedTree goes through a tree whose entries were not kept,
 * asking a callback backed by ZCopiedPrints and looking at the copy. The tests share one order of
 * steps: lay out a tree, walk or copy it where needed, change something, delete, then compare what
 * is left. A folder beside the deleted tree often serves as the witness.
 */
#include "OpsFixture.h"
#include "ZCopiedPrints.h"
#include "ZRemover.h"
#include "ZTreeWalk.h"

#include <QProcess>
#include <QTest>

using namespace ops;

// A slot with a _data partner runs once for each row of it. The class has no members, and the
// tests that touch the disk make their own QTemporaryDir, so they can run alone or in any order. A
// failing QVERIFY or QCOMPARE returns from the slot at once, so later steps may rely on earlier
// ones.
class tst_ZRemover : public QObject
{
    Q_OBJECT
private slots:
    // "result" is what DeleteFile has to return and "gone" whether the path is absent afterwards;
    // the two are not the same. A missing path gives false although nothing is there, and a
    // dangling link gives false and stays in place, while a link to an existing folder is deleted.
    void deleteFile_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("gone");
        QTest::newRow("file") << QByteArray("file") << true << true;
        QTest::newRow("folder with hidden entries") << QByteArray("tree") << true << true;
        QTest::newRow("link to a folder") << QByteArray("dirlink") << true << true;
        QTest::newRow("missing") << QByteArray("missing") << false << true;
        QTest::newRow("dangling link") << QByteArray("dangling") << false << false;
        // Spaces, both kinds of quotes, a command substitution and a line break: the name would
        // fall apart if it were pasted into a shell command.
        QTest::newRow("awkward name") << QByteArray("a b 'q' \"$(x)\"\nz") << true << true;
    }
    // The whole layout is built for each row and only the path named by "what" is deleted, so
    // every row also shows that the outside folder survives.
    void deleteFile()
    {
        QFETCH(QByteArray, what);
        QFETCH(bool, result);
        QFETCH(bool, gone);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/outside/keep", "keep"));
        QVERIFY(makeDirs(root + "/tree/.hid/sub"));
        QVERIFY(writeFile(root + "/tree/.hid/sub/.f", "x"));
        // The byte 0xff cannot occur in valid UTF-8, so the delete of "tree" has to get by with a
        // name that is not proper text.
        QVERIFY(writeFile(root + "/tree/f\xff", "y"));
        // A relative link text is resolved from the folder that holds the link, so from inside
        // tree it needs "../outside", while dirlink in the root needs only "outside".
        QVERIFY(::symlink("../outside", (root + "/tree/out").constData()) == 0);
        QVERIFY(writeFile(root + "/file", "f"));
        QVERIFY(writeFile(root + "/a b 'q' \"$(x)\"\nz", "f"));
        QVERIFY(::symlink("outside", (root + "/dirlink").constData()) == 0);
        QVERIFY(::symlink("nowhere", (root + "/dangling").constData()) == 0);
        QCOMPARE(ZRemover::DeleteFile(QFile::decodeName(root + '/' + what)), result);
        // exists() is negated because "gone" is the opposite. In the "dangling link" row it has to
        // report the link itself, whose target does not exist.
        QCOMPARE(!exists(root + '/' + what), gone);
        // Links are removed as links: what they point at stays.
        QCOMPARE(readFile(root + "/outside/keep"), QByteArray("keep"));
    }

    // From top/sub the text ".." leads back to top, so a delete that went through the link would
    // meet top/sub/up again and again. Removing the link as a plain entry ends it.
    void linkCycleIsDeleted()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/sub"));
        QVERIFY(::symlink("..", (t + "/sub/up").constData()) == 0);
        QVERIFY(ZRemover::DeleteFile(QFile::decodeName(t)));
        QVERIFY(!exists(t));
    }

    // A folder of mode 0 can be neither listed nor entered by a normal user, so its file cannot be
    // removed and the folder cannot become empty. DeleteFile has to answer false rather than pass
    // over it.
    void shutFolderIsReported()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/shut"));
        QVERIFY(writeFile(t + "/shut/f", "x"));
        ::chmod((t + "/shut").constData(), 0);
        {
            // Root is not held back by permission bits, so the test means something only while
            // this object makes them count. It lives just for this block; the chmod and the read
            // that follow run after it is destroyed.
            PermissionBitsBind bind;
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            QVERIFY(!ZRemover::DeleteFile(QFile::decodeName(t)));
        }
        ::chmod((t + "/shut").constData(), 0755);
        // Readable only after the mode is back at 0755. It shows that the failed delete left the
        // contents of the shut folder alone.
        QCOMPARE(readFile(t + "/shut/f"), QByteArray("x"));
    }

    // A folder swapped for a link to another tree between the listing and the
    // delete: nothing of the other tree goes, whichever delete is at work.
    void folderSwappedForALink_data()
    {
        // Chooses the function under test: false runs DeleteFile, which lists the tree itself, and
        // true runs removeCopied on entries gathered beforehand.
        QTest::addColumn<bool>("afterMove");
        QTest::newRow("delete") << false;
        QTest::newRow("the delete of a move") << true;
    }
    // The swap is done from inside the delete, through the callback both functions accept, so it
    // falls at the same point in every run and needs no second thread.
    void folderSwappedForALink()
    {
        QFETCH(bool, afterMove);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/outside/deeper"));
        QVERIFY(writeFile(root + "/outside/f", "outside f"));
        QVERIFY(writeFile(root + "/outside/deeper/g", "outside g"));
        QVERIFY(makeDirs(root + "/top/sub/deeper"));
        QVERIFY(writeFile(root + "/top/sub/f", "f"));
        QVERIFY(writeFile(root + "/top/sub/deeper/g", "g"));
        // Taken before the swap, so its entries still describe top/sub as a real folder with f and
        // deeper/g in it. The outside tree has the same names, so a delete by path through the new
        // link would hit them.
        const ZTreeWalk walk(root + "/top");
        const Snapshot outside = snapshot(root + "/outside");
        int swaps = 0;
        const auto swap = [&](const QByteArray &path) {
            // Other paths are passed over. The counter goes up only for top/sub, and a second call
            // for it would raise the count to 2 without swapping again.
            if (path != root + "/top/sub" || swaps++ > 0)
                return;
            // The real folder is moved out of the tree and a link to the outside tree takes its
            // name. A QVERIFY that fails in here leaves only the lambda, but the test is still
            // marked as failed.
            QVERIFY(::rename(path.constData(), (root + "/moved").constData()) == 0);
            QVERIFY(::symlink((root + "/outside").constData(), path.constData()) == 0);
        };
        if (afterMove)
            ZRemover::removeCopied(walk.entries(), swap);
        else
            ZRemover::DeleteFile(QFile::decodeName(root + "/top"), swap);
        // Without this the test could pass with no swap at all, for instance if the callback were
        // never given exactly this path. It also fails if top/sub is offered twice.
        QCOMPARE(swaps, 1);
        QCOMPARE(snapshot(root + "/outside"), outside);
        // The folder that was moved away keeps its deeper file too, so the delete does not go
        // after it under its new place.
        QCOMPARE(readFile(root + "/moved/deeper/g"), QByteArray("g"));
    }

    // What appeared after the copy walked the tree stays, and so does its folder.
    void removeCopiedLeavesNewcomers()
    {
        // removeCopied may delete only what its list names. The default walk follows links, so the
        // list also holds what lies below "ln", and the file in the outside folder must stay all
        // the same.
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/outside/o", "o"));
        QVERIFY(makeDirs(root + "/top/a"));
        QVERIFY(makeDirs(root + "/top/b"));
        QVERIFY(writeFile(root + "/top/a/1", "1"));
        QVERIFY(writeFile(root + "/top/b/2", "2"));
        QVERIFY(::symlink("../outside", (root + "/top/ln").constData()) == 0);
        const ZTreeWalk walk(root + "/top");
        // Written after the walk, so it is not in the list. Folder b then cannot become empty, and
        // neither can top, which is why the call returns false.
        QVERIFY(writeFile(root + "/top/b/new", "n"));
        QVERIFY(!ZRemover::removeCopied(walk.entries()));
        const Snapshot left = snapshot(root + "/top");
        // Keys are paths relative to top, with the empty key for top itself. Folder a, both copied
        // files and the link are gone; only the newcomer and the folders leading to it remain.
        QCOMPARE(left.keys(), (QList<QByteArray>{"", "b", "b/new"}));
        QCOMPARE(readFile(root + "/outside/o"), QByteArray("o"));
        // A fresh walk lists b/new as well, so this time the whole tree goes and the answer is
        // true.
        QVERIFY(ZRemover::removeCopied(ZTreeWalk(root + "/top").entries()));
        QVERIFY(!exists(root + "/top"));
    }

    // A tree whose entries were not kept goes entry by entry where the prints
    // and its copy both say it was copied as it is now; everything else stays
    // with its folders, and nothing is reached through a link.
    void removeCopiedTreeKeepsWhatWasNotCopied_data()
    {
        // "since" names the one change made after the copy, empty for none, and "left" lists what
        // must remain under top. A kept entry also keeps the folders above it: "a/1" brings "a"
        // and the empty key, while b and ln still go.
        QTest::addColumn<QByteArray>("since");
        QTest::addColumn<QList<QByteArray>>("left");
        QTest::newRow("as copied") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("a newcomer") << QByteArray("new") << QList<QByteArray>{"", "a", "a/new"};
        QTest::newRow("a file written") << QByteArray("written") << QList<QByteArray>{"", "a", "a/1"};
        QTest::newRow("a file put in another's place") << QByteArray("replaced") << QList<QByteArray>{"", "a", "a/1"};
        QTest::newRow("its copy differs") << QByteArray("copy") << QList<QByteArray>{"", "b", "b/2"};
        QTest::newRow("its copy missing") << QByteArray("nocopy") << QList<QByteArray>{"", "b", "b/2"};
        QTest::newRow("a link of other text") << QByteArray("link") << QList<QByteArray>{"", "ln"};
        QTest::newRow("a folder swapped for a link") << QByteArray("swap") << QList<QByteArray>{"", "a"};
    }
    // Order matters here: the copy and the prints are made first, then one change, then the
    // delete. A change made before the prints would be recorded as copied.
    void removeCopiedTreeKeepsWhatWasNotCopied()
    {
        QFETCH(QByteArray, since);
        QFETCH(QList<QByteArray>, left);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/outside/1", "o"));
        QVERIFY(makeDirs(root + "/top/a"));
        QVERIFY(makeDirs(root + "/top/b"));
        QVERIFY(writeFile(root + "/top/a/1", "1"));
        QVERIFY(writeFile(root + "/top/b/2", "2"));
        QVERIFY(::symlink("../outside", (root + "/top/ln").constData()) == 0);
        // The copy as a move makes it: the same bytes, times and link texts.
        QVERIFY(QProcess::execute("cp", {"-a", dir.path() + "/top", dir.path() + "/copy"}) == 0);
        ZCopiedPrints prints(10);
        // The temporary walk is there only for its visits: each entry is added to the prints and
        // true lets the walk go on. KeepLinks records ln as a link instead of entering the outside
        // folder.
        ZTreeWalk(root + "/top", ZTreeWalk::KeepLinks, {}, nullptr, [&prints](ZTreeEntry &e) {
            prints.add(0, e);
            return true;
        });
        if (since == "new") {
            QVERIFY(writeFile(root + "/top/a/new", "n"));
        } else if (since == "written") {
            QVERIFY(writeFile(root + "/top/a/1", "11"));
        } else if (since == "replaced") {
            // The newcomer has the same byte count and is given the times of the file it replaces,
            // to the nanosecond. What tells it apart is its inode number, so this row fails if
            // identity is left out of the prints.
            QVERIFY(writeFile(root + "/top/a/other", "1"));
            struct stat st;
            QVERIFY(::lstat((root + "/top/a/1").constData(), &st) == 0);
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, (root + "/top/a/other").constData(), times, 0) == 0);
            QVERIFY(::rename((root + "/top/a/other").constData(), (root + "/top/a/1").constData()) == 0);
        } else if (since == "copy") {
            QVERIFY(writeFile(root + "/copy/b/2", "22"));
        } else if (since == "nocopy") {
            QVERIFY(::unlink((root + "/copy/b/2").constData()) == 0);
        } else if (since == "link") {
            QVERIFY(::unlink((root + "/copy/ln").constData()) == 0 && ::symlink("elsewhere", (root + "/copy/ln").constData()) == 0);
        } else if (since == "swap") {
            // Outside also has a file named 1, so deleting top/a/1 by path would reach it through
            // the link. The prints hold a as a folder, so the link now in its place is kept.
            QVERIFY(::rename((root + "/top/a").constData(), (root + "/moved").constData()) == 0);
            QVERIFY(::symlink("../outside", (root + "/top/a").constData()) == 0);
        }
        // Uses the same first argument, 0, as prints.add() above; an entry added under one number
        // is not found under another.
        const auto copied = [&prints](const QByteArray &relative, const struct stat &now) {
            return prints.contains(0, relative, now);
        };
        // True is expected only when nothing may remain, so an incomplete delete always has to
        // show in the return value.
        QCOMPARE(ZRemover::removeCopiedTree(root + "/top", root + "/copy", copied), left.isEmpty());
        QCOMPARE(snapshot(root + "/top").keys(), left);
        QCOMPARE(readFile(root + "/outside/1"), QByteArray("o"));
        if (since == "swap")
            QCOMPARE(readFile(root + "/moved/1"), QByteArray("1"));
    }

    // Prints that say "copied" of everything (as a full filter would) still
    // delete only what has its copy beside it as it is now.
    void removeCopiedTreeNeedsTheCopyWhateverThePrintsSay()
    {
        // The callback agrees to everything, which leaves the comparison with the copy as the only
        // guard. Each entry that must stay differs from its copy in another way: a/new has none,
        // a/2 has one of another size, and empty has one of another type.
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/top/a"));
        QVERIFY(makeDirs(root + "/top/empty"));
        QVERIFY(writeFile(root + "/top/a/1", "1"));
        QVERIFY(writeFile(root + "/top/a/2", "2"));
        QVERIFY(QProcess::execute("cp", {"-a", dir.path() + "/top", dir.path() + "/copy"}) == 0);
        QVERIFY(writeFile(root + "/top/a/new", "n"));
        QVERIFY(writeFile(root + "/copy/a/2", "22"));
        // The folder in the copy is replaced by an empty regular file of the same name, so a check
        // for mere existence would wrongly let top/empty go.
        QVERIFY(::rmdir((root + "/copy/empty").constData()) == 0);
        QVERIFY(writeFile(root + "/copy/empty", ""));
        const auto everything = [](const QByteArray &, const struct stat &) { return true; };
        QVERIFY(!ZRemover::removeCopiedTree(root + "/top", root + "/copy", everything));
        // Only a/1 still has an equal copy, so it is the one entry that goes.
        QCOMPARE(snapshot(root + "/top").keys(), (QList<QByteArray>{"", "a", "a/2", "a/new", "empty"}));
        QCOMPARE(readFile(root + "/top/a/2"), QByteArray("2"));
    }

    // What the prints hold is found again; a print that differs in any part is not.
    void printsTellEntriesApart()
    {
        // Fills the prints with 10000 made-up entries, then asks for each once as added and five
        // times with one part changed. No file is needed, since contains() works from the relative
        // path and a stat structure.
        ZCopiedPrints prints(20000);
        ZTreeEntry e;
        e.kind = ZTreeEntry::File;
        e.dev = 5;
        for (int i = 0; i < 10000; ++i) {
            e.relative = "d/f" + QByteArray::number(i);
            e.ino = ino_t(1000 + i);
            e.ownSize = i;
            // Each step adds one second and 7 nanoseconds, so both parts of the time vary. The
            // cast comes first because the product soon outgrows 32 bits.
            e.mtimeNs = qint64(i) * 1000000007;
            prints.add(1, e);
        }
        int found = 0;
        int strays = 0;
        for (int i = 0; i < 10000; ++i) {
            struct stat st = {};
            st.st_mode = S_IFREG | 0644;
            st.st_dev = 5;
            st.st_ino = ino_t(1000 + i);
            st.st_size = i;
            // Splits the same nanosecond count the way stat stores it: i = 3 gives 3000000021, so
            // 3 seconds and 21 nanoseconds.
            st.st_mtim = {time_t(qint64(i) * 1000000007 / 1000000000), long(qint64(i) * 1000000007 % 1000000000)};
            const QByteArray relative = "d/f" + QByteArray::number(i);
            found += prints.contains(1, relative, st) ? 1 : 0;
            strays += prints.contains(2, relative, st) ? 1 : 0;
            strays += prints.contains(1, relative + 'x', st) ? 1 : 0;
            struct stat other = st;
            // The added inodes run from 1000 to 10999, so the shifted ones, 21000 to 30999, cannot
            // belong to another entry.
            other.st_ino += 20000;
            strays += prints.contains(1, relative, other) ? 1 : 0;
            other = st;
            other.st_size += 1;
            strays += prints.contains(1, relative, other) ? 1 : 0;
            other = st;
            // Flipping the lowest bit changes the time by one nanosecond, 21 to 20 for i = 3, so a
            // comparison in whole seconds or microseconds would not notice.
            other.st_mtim.tv_nsec ^= 1;
            strays += prints.contains(1, relative, other) ? 1 : 0;
        }
        // An entry not found would leave a copied file undeleted; a stray match would count an
        // entry as copied that was not. Hence all 10000 must be found and none of the 50000
        // altered questions may match.
        QCOMPARE(found, 10000);
        QCOMPARE(strays, 0);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file has
// no header from which its meta-object could be built separately.
QTEST_MAIN(tst_ZRemover)
#include "tst_ZRemover.moc"
