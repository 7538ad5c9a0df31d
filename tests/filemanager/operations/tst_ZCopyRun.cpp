/*
 * Drives ZCopyRun over full disks, shut folders, links, odd names and sources that change under
 * way, then compares both sides with what was there before. In the table-driven faults() slot,
 * build() lays out a Scene, a snapshot of the source is taken, the run and its delete phase go
 * through under the scene's limits, and general checks come before the scene's own. Hooks on the
 * RecordingObserver fire inside run(), so a scenario can alter, remove or stop something at a
 * known point of the copy, and must then correct the expected snapshot itself. The other slots
 * build small trees of their own for renaming, quitting, temporary names, the delete phase and the
 * text shown. Cases that need root, a mount or a tool are skipped where these are not to be had.
 */
#include "OpsFixture.h"
#include "RecordingObserver.h"
#include "ZCopyRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <memory>

using namespace ops;

namespace {

// Goes through the test table as an int, because the "op" column is declared as one; faults()
// compares it with Move again.
enum Op { Copy, Move };

// Test bytes with a period of 251, a prime: a block that lands a power of two too early or too
// late differs from the right one (4096 % 251 is 80, not 0). The bytes depend on seed and position
// alone, so filled(1 << 20, 'b') is also the first MiB of filled(4 << 20, 'b'); the case that cuts
// a source short relies on that.
QByteArray filled(int size, char seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(seed + i % 251);
    return data;
}

// The permission bits with set-user-ID, set-group-ID and sticky, taken from the entry itself and
// not from where a link leads. A failed lstat() gives mode_t(-1), which equals no value cut to
// 07777, so a missing entry cannot pass for one of mode 0.
mode_t modeOf(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Whole seconds only; links are not followed. A missing entry gives 0, which cannot be taken for
// the 1000000000 that the scenarios set.
time_t mtimeOf(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_mtime : 0;
}

// The raw value of the extended attribute name of the entry at path (links
// not followed); "-" when it has none.
QByteArray attributeOf(const QByteArray &path, const char *name)
{
    // A value longer than this buffer makes lgetxattr() fail, and then reads as "-" too. An
    // attribute that is there but empty gives an empty array, which differs from "-".
    char value[4096];
    const ssize_t n = ::lgetxattr(path.constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("-") : QByteArray(value, int(n));
}

// Runs one of the access-list tools; false when it is not there or failed.
bool runTool(const QString &tool, const QStringList &arguments)
{
    // execute() waits for the tool and returns its exit code, or a negative number when it could
    // not be started or crashed, so 0 is the one result that counts as success.
    return !QStandardPaths::findExecutable(tool).isEmpty() && QProcess::execute(tool, arguments) == 0;
}

// An access list that gives the owning group nothing and nobody (65534) what
// the bits would have given the group, and a user attribute, on f and on the
// folder d (which has a default list too); false without setfacl and setfattr.
bool giveAccessLists(const QByteArray &src)
{
    const QString f = QFile::decodeName(src + "/f");
    const QString d = QFile::decodeName(src + "/d");
    // With a named user in the list, setfacl works out a mask, here rw for f and rwx for d, and
    // stat() shows that mask where the group bits stand. So f reads as 0060 in the group part and
    // d as 0070, although the owning group itself has nothing. The checks after a run depend on
    // that difference. The chain ends at the first tool that fails.
    return runTool("setfacl", {"-m", "u::rw,g::-,u:65534:rw,o::-", f})
        && runTool("setfacl", {"-m", "u::rwx,g::-,u:65534:rwx,o::-", d})
        && runTool("setfacl", {"-d", "-m", "u:65534:rx", d})
        && runTool("setfattr", {"-n", "user.note", "-v", "kept", f})
        && runTool("setfattr", {"-n", "user.note", "-v", "kept too", d});
}

// One fault case: the trees, the sources, where they go and what must happen.
struct Scene
{
    // Declared first and therefore destroyed last: the mounts below and the clean-up in the
    // destructor's body are done before the folder itself goes.
    QTemporaryDir work;
    QByteArray src;  // the folder holding the sources
    QByteArray dest; // the destination folder
    QList<QByteArray> names;        // the sources, below src
    QList<ZCopyRun::Outcome> expect; // one per source
    // Null unless the scenario asks for a disk of its own. It is kept here and not in build()
    // because dest points into the mount for as long as the scene is used.
    std::unique_ptr<SmallFileSystem> fs;
    std::unique_ptr<ReservedFileSystem> reserved;
    // Set where the expected result depends on mode bits. faults() puts the binding guard in place
    // for every scenario; this flag only decides whether a guard that does not bind leads to a
    // skip.
    bool bindPermissions = false;
    // The scenarios' hooks hold a reference to the scene that owns this observer, so the scene
    // must stay in place until the run is over.
    RecordingObserver observer;
    // Called once, after the snapshot and just before run(). It changes nothing on the disk itself
    // but installs observer hooks, which do so while the run is on its way.
    std::function<void(Scene &)> during;
    // Called after the general checks, outside the permission guard and the descriptor limit. It
    // may change modes to look into shut folders, which is why the source is compared before it.
    std::function<void(Scene &)> check;
    // The source tree before the run, as path below src to kind and content: D for a folder, F:
    // and the bytes, L: and the link's target, P for a FIFO. The folder looked at has an entry of
    // its own, so an empty one gives size 1. A hook that alters a source must alter this too, or
    // the change is taken for a loss.
    Snapshot before;
    // A reason to skip the case. build() does not stop when it is set, so what follows there must
    // cope with a mount that failed.
    QByteArray skip;
    // Must be set before build(), which picks expected outcomes and the contents of keptAnyway by
    // it.
    bool move = false;
    int descriptors = 0; // when set: the run may open only this many more
    QStringList lostAttributes; // what the run reported
    // Used for moves: sources whose outcome is Complete although removeCompletedSources() has to
    // report them as kept, because something in them changed or could not be deleted.
    QList<QByteArray> keptAnyway; // copied in full, but no longer what was copied

    ~Scene()
    {
        // QTemporaryDir cannot reach names that are not UTF-8.
        removeAll(QFile::encodeName(work.path()));
    }
    Scene()
    {
        // Paths are kept as raw bytes, since some of the names used are not valid UTF-8 and would
        // not survive a QString.
        src = QFile::encodeName(work.path()) + "/src";
        dest = QFile::encodeName(work.path()) + "/dst";
        makeDirs(src);
        makeDirs(dest);
    }
    // Moves the destination onto a mount of the given size. A failed mount only notes the reason
    // in skip; building goes on, and faults() acts on it afterwards.
    void onSmallFs(const QByteArray &size, const char *type = "tmpfs")
    {
        fs = std::make_unique<SmallFileSystem>(size, type);
        if (!fs->mounted())
            skip = QByteArray("needs root to mount a small ") + type;
        dest = fs->path();
    }
    // As onSmallFs(), but with blocks set aside for root, so that the space free in all and the
    // space free for a user differ.
    void onReservedFs(const QByteArray &size)
    {
        reserved = std::make_unique<ReservedFileSystem>(size);
        if (!reserved->mounted())
            skip = "needs root, loop devices and mkfs.ext4 for a file system with reserved blocks";
        dest = reserved->path();
    }
    // Keeps names and expect the same length and in the same order: the outcome of source i is
    // compared with expect.at(i), and the sources are handed to the run in this order.
    void add(const QByteArray &name, ZCopyRun::Outcome outcome)
    {
        names.append(name);
        expect.append(outcome);
    }
};

// Lays out the trees, the hooks and the expectations of one scenario. The names must match the
// list in faults_data() to the letter; one without a branch here ends up with no sources and no
// checks. The hooks and checks return nothing, as QVERIFY and QCOMPARE leave the function with a
// bare return when they fail.
void build(const QByteArray &scenario, Scene &s)
{
    const QByteArray &src = s.src;
    if (scenario == "full: file larger than the disk") {
        s.onSmallFs("1m");
        // 2 MiB for a disk of 1 MiB. A single file is expected to be tried and given up (Partial),
        // where a folder that is too large is refused before it starts (NoSpace, further down).
        writeFile(src + "/big", filled(2 << 20, 'a'));
        s.add("big", ZCopyRun::Partial);
        s.check = [](Scene &s) { QVERIFY(!exists(s.dest + "/big")); };
    } else if (scenario == "full: old target kept until the copy is whole") {
        s.onSmallFs("1m");
        // 600 KiB old and 600 KiB new make 1200 KiB, more than the 1024 KiB there are. The new
        // bytes would fit only if the old target were given up first, and that must not happen.
        writeFile(src + "/t", filled(600 << 10, 'n'));
        // Without the mount, dest is no place to write to; the case is skipped later anyway.
        if (s.skip.isEmpty())
            writeFile(s.dest + "/t", filled(600 << 10, 'o'));
        s.add("t", ZCopyRun::Partial);
        s.check = [](Scene &s) { QCOMPARE(readFile(s.dest + "/t"), filled(600 << 10, 'o')); };
    } else if (scenario == "full: small files overflow the blocks") {
        s.onSmallFs("1m");
        makeDirs(src + "/many");
        // The sizes add up to 400 bytes, so a look at the sum lets the folder start. Each file
        // still takes a block of its own: with 4 KiB blocks, 1 MiB holds at most 256 of them, and
        // the disk fills up on the way.
        for (int i = 0; i < 400; ++i)
            writeFile(src + "/many/f" + QByteArray::number(i), "x");
        s.add("many", ZCopyRun::Partial);
        // The file the disk had no room for is not left empty.
        s.check = [](Scene &s) {
            const Snapshot there = snapshot(s.dest);
            // Whatever did arrive must be a folder or a file with its one byte. An empty F: entry
            // would be a file made just before the disk ran out.
            for (auto it = there.cbegin(); it != there.cend(); ++it)
                QVERIFY2(it.value() == "D" || it.value() == "F:x", it.key().constData());
        };
    } else if (scenario == "full: folder larger than the free space") {
        s.onSmallFs("1m");
        makeDirs(src + "/f");
        // Either file fits alone; together they are 1200 KiB against 1 MiB. Only adding them up
        // beforehand shows that the folder cannot fit, and then not even the folder itself may be
        // made.
        writeFile(src + "/f/1", filled(600 << 10, '1'));
        writeFile(src + "/f/2", filled(600 << 10, '2'));
        s.add("f", ZCopyRun::NoSpace);
        s.check = [](Scene &s) { QVERIFY(!exists(s.dest + "/f")); };
    } else if (scenario == "full: only root's reserved blocks are free") {
        // About 6 MiB free, but only 2 MiB of them for the user.
        s.onReservedFs("8M");
        makeDirs(src + "/f");
        // Together 4 MiB: less than the 6 MiB that are free in all, more than the 2 MiB a user may
        // fill. A run that went by the first figure would start the folder.
        writeFile(src + "/f/1", filled(2 << 20, '1'));
        writeFile(src + "/f/2", filled(2 << 20, '2'));
        s.add("f", ZCopyRun::NoSpace);
        s.check = [](Scene &s) { QVERIFY(!exists(s.dest + "/f")); };
    } else if (scenario == "free space beyond 32 bits") {
        s.onSmallFs("200g"); // 200 GiB is 0 in 32 bits: the folder must still fit
        makeDirs(src + "/f");
        writeFile(src + "/f/1", "one");
        s.add("f", ZCopyRun::Complete);
    } else if (scenario == "unreadable file inside a folder") {
        s.bindPermissions = true;
        makeDirs(src + "/d");
        writeFile(src + "/d/ok", "ok");
        writeFile(src + "/d/secret", "secret");
        ::chmod((src + "/d/secret").constData(), 0);
        // One file that could not be read makes the whole source Partial. A move then keeps the
        // folder complete, with the file that did arrive, as the general comparison of the source
        // shows.
        s.add("d", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/d/ok"), QByteArray("ok"));
            QVERIFY(!exists(s.dest + "/d/secret"));
        };
    } else if (scenario == "read-only destination") {
        s.bindPermissions = true;
        writeFile(src + "/f", "file");
        makeDirs(src + "/d");
        writeFile(src + "/d/g", "g");
        ::chmod(s.dest.constData(), 0555);
        s.add("f", ZCopyRun::Partial);
        s.add("d", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            ::chmod(s.dest.constData(), 0755);
            // The one entry is the destination folder itself: neither f nor d left anything
            // behind.
            QCOMPARE(snapshot(s.dest).size(), 1);
        };
    } else if (scenario == "source removed before its turn") {
        writeFile(src + "/a", "a");
        writeFile(src + "/b", "b");
        writeFile(src + "/c", "c");
        s.add("a", ZCopyRun::Complete);
        // A source that is gone is reported, and the run still goes on to c.
        s.add("b", ZCopyRun::Partial);
        s.add("c", ZCopyRun::Complete);
        s.during = [](Scene &s) {
            // The start of the box comes first in the observer's log, so b disappears after the
            // run was given its three names and before any of them is finished.
            s.observer.onStart = [&s](RecordingObserver &) {
                ::unlink((s.src + "/b").constData());
                // The test removed b itself. Without this line the general checks would look for
                // it in the source and count it as lost.
                s.before.remove("b");
            };
        };
        s.check = [](Scene &s) { QVERIFY(!exists(s.dest + "/b")); };
    } else if (scenario == "onto itself: same folder") {
        writeFile(src + "/f", "precious");
        makeDirs(src + "/d");
        writeFile(src + "/d/g", "precious too");
        // The target of f is now f itself, and opening it for writing would empty it before it was
        // read. There is no check of its own: the general comparison demands that the source is
        // unchanged.
        s.dest = src;
        s.add("f", ZCopyRun::SameFile);
        s.add("d", ZCopyRun::SameFile);
    } else if (scenario == "onto itself: through a link") {
        writeFile(src + "/f", "precious");
        makeDirs(src + "/d");
        writeFile(src + "/d/g", "precious too");
        // The two paths differ as text and lead to the same folder, so comparing names is not
        // enough to notice. The link lies beside src and does not show up in its snapshot.
        s.dest = QFile::encodeName(s.work.path()) + "/srclink";
        ::symlink(src.constData(), s.dest.constData());
        s.add("f", ZCopyRun::SameFile);
        s.add("d", ZCopyRun::SameFile);
    } else if (scenario == "onto itself: through a hard link") {
        writeFile(src + "/f", "precious");
        ::link((src + "/f").constData(), (s.dest + "/f").constData());
        // Two paths in two real folders, but one file: only its device and inode numbers tell.
        s.add("f", ZCopyRun::SameFile);
        s.check = [](Scene &s) { QCOMPARE(readFile(s.dest + "/f"), QByteArray("precious")); };
    } else if (scenario == "folder into itself") {
        makeDirs(src + "/d/sub");
        writeFile(src + "/d/sub/g", "g");
        // The target would lie inside what is being read, so a copy that went ahead would meet its
        // own output again.
        s.dest = src + "/d/sub";
        s.add("d", ZCopyRun::IntoItself);
    } else if (scenario == "folder into itself through a link") {
        makeDirs(src + "/d/sub");
        writeFile(src + "/d/g", "g");
        // The same through a link beside the source: the path given as destination does not begin
        // with that of d, yet it leads into it.
        s.dest = QFile::encodeName(s.work.path()) + "/ln";
        ::symlink((src + "/d/sub").constData(), s.dest.constData());
        s.add("d", ZCopyRun::IntoItself);
    } else if (scenario == "symbolic-link cycle") {
        // The link up, made in sub, points to "..", which is d. Whoever follows it without care
        // goes d/sub/up/sub/up and so on without an end. A copy has to cut it there and is
        // Partial, but g still arrives.
        makeDirs(src + "/d/sub");
        writeFile(src + "/d/sub/g", "g");
        ::symlink("..", (src + "/d/sub/up").constData());
        // A move takes links as links, as mv does: nothing to cut.
        s.add("d", s.move ? ZCopyRun::Complete : ZCopyRun::Partial);
        s.check = [](Scene &s) { QCOMPARE(readFile(s.dest + "/d/sub/g"), QByteArray("g")); };
    } else if (scenario == "stop in the middle") {
        for (const char *n : {"a", "b", "c"})
            writeFile(src + '/' + n, filled(1 << 20, n[0]));
        // Stop lets the file on its way finish, so a is Complete although the request comes at 10
        // percent. The other two are not begun.
        s.add("a", ZCopyRun::Complete);
        s.add("b", ZCopyRun::NotReached);
        s.add("c", ZCopyRun::NotReached);
        // The user presses Stop while the first file is on its way.
        s.during = [](Scene &s) {
            s.observer.onPercent = [](RecordingObserver &o, int percent) {
                if (percent == 10)
                    o.stop();
            };
        };
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/a"), filled(1 << 20, 'a'));
            QVERIFY(!exists(s.dest + "/b"));
        };
    } else if (scenario == "across file systems") {
        s.onSmallFs("64m");
        // Source and destination lie on two file systems here, so a move has to copy the bytes and
        // delete the source afterwards.
        writeFile(src + "/f", filled(3 << 20, 'f'));
        makeDirs(src + "/d/e/empty");
        writeFile(src + "/d/e/g", filled(5000, 'g'));
        s.add("f", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        // A folder without files has no bytes that could be missed, so it is asked for by name.
        s.check = [](Scene &s) { QVERIFY(exists(s.dest + "/d/e/empty")); };
    } else if (scenario == "awkward names") {
        const QList<QByteArray> odd = {"two  blanks ", "it's \"quoted\"", "$(touch pwned)", "new\nline",
                                       "bad\xff\xfe utf8", "%1 %2"};
        makeDirs(src + "/w $(x)");
        // Each file holds its own name as content, so bytes that end up under the wrong name are
        // noticed.
        for (const QByteArray &n : odd)
            writeFile(src + "/w $(x)/" + n, n);
        // 0xC3 opens a sequence of two bytes in UTF-8 and 0x28 cannot continue it, so this folder
        // name is not valid either.
        makeDirs(src + "/w $(x)/bad\xc3\x28 dir");
        writeFile(src + "/w $(x)/bad\xc3\x28 dir/in", "in");
        s.add("w $(x)", ZCopyRun::Complete);
        // The first four are valid UTF-8 and can be sources themselves, since a source is handed
        // over as a QString. The name with the stray bytes is reached through its folder instead.
        for (const QByteArray &n : odd.mid(0, 4)) {
            // Twice the name, so that these files differ from those of the same names inside the
            // folder.
            writeFile(src + '/' + n, n + n);
            s.add(n, ZCopyRun::Complete);
        }
        // A shell that expanded the name $(touch pwned) would leave a file in its working folder,
        // so both that folder and the destination are looked at.
        s.check = [](Scene &s) { QVERIFY(!exists(s.dest + "/pwned") && !exists("pwned")); };
    } else if (scenario == "dangling link") {
        makeDirs(src + "/d");
        writeFile(src + "/d/f", "f");
        ::symlink("nowhere", (src + "/d/dangling").constData());
        ::symlink("nowhere", (src + "/dangling").constData());
        // A copy follows links and finds nothing behind this one, which makes the folder Partial.
        // A move takes the link as it is and needs no target.
        s.add("d", s.move ? ZCopyRun::Complete : ZCopyRun::Partial);
        s.add("dangling", s.move ? ZCopyRun::Complete : ZCopyRun::Partial);
        s.check = [](Scene &s) {
            if (s.move)
                QCOMPARE(snapshot(s.dest).value("d/dangling"), QByteArray("L:nowhere"));
        };
    } else if (scenario == "mode 000 folders") {
        s.bindPermissions = true;
        makeDirs(src + "/d/shut");
        writeFile(src + "/d/shut/f", "inside");
        writeFile(src + "/d/g", "g");
        ::chmod((src + "/d/shut").constData(), 0);
        // The folder shut can be neither listed nor entered, so f inside it cannot arrive and d is
        // not complete.
        s.add("d", ZCopyRun::Partial);
        // What could be made of it keeps its bits, as with mv and cp -r.
        s.check = [](Scene &s) {
            QCOMPARE(int(modeOf(s.dest + "/d/shut")), 0);
            QCOMPARE(readFile(s.dest + "/d/g"), QByteArray("g"));
            ::chmod((s.src + "/d/shut").constData(), 0700);
        };
    } else if (scenario == "unreadable folders themselves") {
        s.bindPermissions = true;
        makeDirs(src + "/shut");
        writeFile(src + "/shut/f", "inside");
        // Mode 0300 lets the owner enter the folder and write in it but not list it: a file in it
        // could be opened by name, yet the run has no way to learn the name.
        makeDirs(src + "/search only");
        writeFile(src + "/search only/g", "inside too");
        // Set after the files were written, because a new entry changes the folder's time. The
        // chmod calls that follow leave the modification time alone.
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        for (const char *n : {"/shut", "/search only"})
            ::utimensat(AT_FDCWD, (src + n).constData(), old, 0);
        ::chmod((src + "/shut").constData(), 0);
        ::chmod((src + "/search only").constData(), 0300);
        s.add("shut", ZCopyRun::Partial);
        s.add("search only", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            QCOMPARE(int(modeOf(s.dest + "/shut")), 0);
            QCOMPARE(int(modeOf(s.dest + "/search only")), 0300);
            if (s.move) {
                QCOMPARE(qint64(mtimeOf(s.dest + "/shut")), qint64(1000000000));
                QCOMPARE(qint64(mtimeOf(s.dest + "/search only")), qint64(1000000000));
            }
            // Content that could not be read makes the source Partial; it is not to be reported as
            // lost attributes as well.
            QCOMPARE(s.lostAttributes, QStringList());
            // Opened after the modes were compared: the snapshot below has to list the copies, and
            // the shut sources have to be readable for the clean-up.
            for (const char *n : {"/shut", "/search only"}) {
                ::chmod((s.dest + n).constData(), 0700);
                ::chmod((s.src + n).constData(), 0700);
            }
            const Snapshot copied = snapshot(s.dest);
            // The two folders arrive with their bits and without their files.
            QCOMPARE(copied.keys(), (QList<QByteArray>{"", "search only", "shut"}));
        };
    } else if (scenario == "50 levels") {
        QByteArray deep = src + "/top";
        // Gives top/level0 down to top/level49, with one file at the bottom.
        for (int i = 0; i < 50; ++i)
            deep += "/level" + QByteArray::number(i);
        makeDirs(deep);
        writeFile(deep + "/bottom", "bottom");
        s.add("top", ZCopyRun::Complete);
    } else if (scenario == "source changed after it was copied") {
        writeFile(src + "/a", filled(1 << 20, 'a'));
        writeFile(src + "/b", filled(1 << 20, 'b'));
        makeDirs(src + "/d");
        writeFile(src + "/d/f", "f");
        writeFile(src + "/d/g", filled(1 << 20, 'g'));
        s.add("a", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        // Last on purpose: while b is copied, a and d are finished but not yet deleted, and that
        // is the gap the hook uses.
        s.add("b", ZCopyRun::Complete);
        // While b (the last source) is copied, a and d/f get new bytes: a move
        // must keep them where they are.
        if (s.move)
            s.keptAnyway = {"a", "d"};
        s.during = [](Scene &s) {
            s.observer.onPercent = [&s](RecordingObserver &o, int percent) {
                // The box text has the source on its first line, so "/b\n" matches while b is the
                // source. The last test lets the change happen once: by then the entry for a ends
                // with "new".
                if (percent != 50 || !o.text.contains("/b\n") || s.before.value("a").endsWith("new"))
                    return;
                for (const QByteArray &n : {QByteArray("a"), QByteArray("d/f")}) {
                    // Appending changes the size as well as the bytes, so the change shows even
                    // where the clock is too coarse to give the file a new time.
                    const int fd = ::open((s.src + '/' + n).constData(), O_WRONLY | O_APPEND);
                    QVERIFY(::write(fd, "new", 3) == 3);
                    ::close(fd);
                    // The new bytes belong to what must survive, so the expected snapshot gets
                    // them too.
                    s.before[n] += "new";
                }
            };
        };
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/a"), filled(1 << 20, 'a'));
            QCOMPARE(readFile(s.src + "/a"), filled(1 << 20, 'a') + "new");
            // Deletion goes file by file: g is unchanged since its copy and is deleted, f has
            // grown and stays, and with it the folder.
            if (s.move)
                QCOMPARE(snapshot(s.src + "/d").keys(), (QList<QByteArray>{"", "f"}));
        };
    } else if (scenario == "read-only and other users' targets") {
        s.bindPermissions = true;
        writeFile(src + "/ro", "new ro");
        writeFile(src + "/theirs", "new theirs");
        writeFile(src + "/fine", "new fine");
        writeFile(s.dest + "/ro", "old ro");
        writeFile(s.dest + "/theirs", "old theirs");
        writeFile(s.dest + "/fine", "old fine");
        ::chmod((s.dest + "/ro").constData(), 0444);
        // Only root can give files away. Otherwise both targets still belong to the user running
        // the test, who may write them, and so "theirs" is expected to be Complete.
        if (::geteuid() == 0) {
            ::chown((s.dest + "/theirs").constData(), 65534, 65534);
            ::chown((s.dest + "/fine").constData(), 65534, 65534);
        }
        ::chmod((s.dest + "/theirs").constData(), 0644);
        ::chmod((s.dest + "/fine").constData(), 0666); // others may write it: it is replaced
        s.add("ro", ZCopyRun::Partial);
        // Under root, with the bits in force, the file belongs to 65534 and 0644 gives others just
        // reading. The file of mode 0666 has the same owner and may be replaced.
        s.add("theirs", ::geteuid() == 0 ? ZCopyRun::Partial : ZCopyRun::Complete);
        s.add("fine", ZCopyRun::Complete);
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/ro"), QByteArray("old ro"));
            QCOMPARE(int(modeOf(s.dest + "/ro")), 0444);
            QCOMPARE(readFile(s.dest + "/fine"), QByteArray("new fine"));
            // The replaced target keeps its bits and, where the process may set it, its owner.
            QCOMPARE(int(modeOf(s.dest + "/fine")), s.move ? 0644 : 0666); // a move brings the source's
            if (::geteuid() == 0 && !s.move) {
                QCOMPARE(readFile(s.dest + "/theirs"), QByteArray("old theirs"));
                struct stat st;
                // The target is replaced and not written in place, so its owner has to be put on
                // the new file; without that it would belong to root.
                QVERIFY(::stat((s.dest + "/fine").constData(), &st) == 0);
                QCOMPARE(int(st.st_uid), 65534);
            }
        };
    } else if (scenario == "destination link resolving to a source") {
        writeFile(src + "/x", "x bytes");
        writeFile(src + "/y", "y bytes");
        makeDirs(src + "/d");
        writeFile(src + "/d/z", "z bytes");
        writeFile(src + "/d/w", "w bytes");
        ::symlink((src + "/y").constData(), (s.dest + "/x").constData());
        makeDirs(s.dest + "/d");
        ::symlink((src + "/d/w").constData(), (s.dest + "/d/z").constData());
        // The target x is a link to src/y. Writing through it would put x's bytes into y, which is
        // the next source to be read. So x is refused, the link stays, and y is copied untouched.
        s.add("x", ZCopyRun::Partial);
        s.add("y", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/y"), QByteArray("y bytes"));
            QCOMPARE(readFile(s.dest + "/d/w"), QByteArray("w bytes"));
            QCOMPARE(snapshot(s.dest).value("x"), "L:" + s.src + "/y");
        };
    } else if (scenario == "destination names a source twice") {
        // A second name of a source file, and a link to a file of one name in
        // a source's sub-folder: neither is written.
        makeDirs(src + "/d/sub");
        writeFile(src + "/d/z", "z bytes");
        writeFile(src + "/d/w", "w bytes");
        writeFile(src + "/d/sub/v", "v bytes");
        writeFile(src + "/d/sub/u", "u bytes");
        makeDirs(s.dest + "/d/sub");
        ::link((src + "/d/w").constData(), (s.dest + "/d/z").constData());
        ::symlink((src + "/d/sub/u").constData(), (s.dest + "/d/sub/v").constData());
        // z and v each meet a target that is in truth another source file, w by a hard link and u
        // by a symbolic one. These two are refused, while w and u still arrive under their own
        // names.
        s.add("d", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/d/w"), QByteArray("w bytes"));
            QCOMPARE(readFile(s.dest + "/d/sub/u"), QByteArray("u bytes"));
            QCOMPARE(snapshot(s.dest).value("d/sub/v"), "L:" + s.src + "/d/sub/u");
        };
    } else if (scenario == "link to a folder") {
        // Lies beside src, where the general comparison of the source does not look; the check has
        // to watch it itself.
        const QByteArray outside = QFile::encodeName(s.work.path()) + "/outside";
        makeDirs(outside + "/in");
        writeFile(outside + "/f", "outside f");
        writeFile(outside + "/in/g", "outside g");
        ::symlink(outside.constData(), (src + "/ln").constData());
        makeDirs(src + "/d");
        ::symlink(outside.constData(), (src + "/d/ln").constData());
        s.add("ln", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        s.check = [outside](Scene &s) {
            // The folder itself, f, in and in/g make four: a move that deleted through the link
            // would leave fewer.
            QCOMPARE(snapshot(outside).size(), 4);
            QCOMPARE(readFile(outside + "/in/g"), QByteArray("outside g"));
            const Snapshot there = snapshot(s.dest);
            if (s.move) { // links as links
                QCOMPARE(there.value("ln"), "L:" + outside);
                QCOMPARE(there.value("d/ln"), "L:" + outside);
            } else { // the first link is followed, the next one kept as a link
                QCOMPARE(there.value("ln/in/g"), QByteArray("F:outside g"));
                QCOMPARE(there.value("d/ln"), "L:" + outside);
            }
        };
    } else if (scenario == "permission bits and times") {
        writeFile(src + "/secret", "s");
        writeFile(src + "/script", "#!/bin/sh\n");
        makeDirs(src + "/d/shut");
        writeFile(src + "/d/shut/f", "f");
        // Its owner may not write the folder: a move cannot take its file out (as with mv).
        if (s.move)
            s.keptAnyway = {"d"};
        ::chmod((src + "/secret").constData(), 0600);
        ::chmod((src + "/script").constData(), 0750);
        ::chmod((src + "/d").constData(), 0710);
        ::chmod((src + "/d/shut").constData(), 0500);
        ::symlink("secret", (src + "/link").constData());
        ::symlink("shut", (src + "/d/link").constData());
        ::mkfifo((src + "/fifo").constData(), 0640);
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        // The files exist and the modes are set by now, so nothing changes a folder's time again
        // before the run. Without AT_SYMLINK_NOFOLLOW the calls for the two links would reach
        // their targets and leave the links' own times as they were.
        for (const char *n : {"/secret", "/script", "/d/shut/f", "/d/link", "/link", "/fifo", "/d/shut", "/d"})
            ::utimensat(AT_FDCWD, (src + n).constData(), old, AT_SYMLINK_NOFOLLOW);
        s.add("secret", ZCopyRun::Complete);
        s.add("script", ZCopyRun::Complete);
        s.add("link", ZCopyRun::Complete);
        s.add("fifo", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        s.check = [](Scene &s) {
            // The mask can only be read by setting another one, so it is put back at once.
            const mode_t mask = ::umask(022);
            ::umask(mask);
            // A move keeps the bits exactly; a copy takes away what the mask forbids. With a mask
            // of 077, 0750 would become 0700 for a copy and stay 0750 for a move.
            const auto expected = [&s, mask](mode_t mode) { return int(s.move ? mode : mode & ~mask); };
            QCOMPARE(int(modeOf(s.dest + "/secret")), expected(0600));
            QCOMPARE(int(modeOf(s.dest + "/script")), expected(0750));
            QCOMPARE(int(modeOf(s.dest + "/d")), expected(0710));
            QCOMPARE(int(modeOf(s.dest + "/d/shut")), expected(0500));
            QCOMPARE(readFile(s.dest + "/d/shut/f"), QByteArray("f"));
            if (s.move) {
                // Folders are in the list too: their times must be set after their content was put
                // in, or making the content would have changed them again.
                for (const char *n : {"/secret", "/d/shut/f", "/d/link", "/link", "/fifo", "/d/shut", "/d"})
                    QCOMPARE(qint64(mtimeOf(s.dest + n)), qint64(1000000000));
            }
            ::chmod((s.dest + "/d/shut").constData(), 0700);
            ::chmod((s.src + "/d/shut").constData(), 0700);
        };
    } else if (scenario == "FIFOs, sockets and devices") {
        makeDirs(src + "/d");
        writeFile(src + "/d/f", "f");
        ::mkfifo((src + "/d/fifo").constData(), 0640);
        ::mkfifo((src + "/fifo").constData(), 0600);
        makeDirs(src + "/e");
        writeFile(src + "/e/g", "g");
        // A socket cannot be copied as a file. It alone makes e Partial, and g beside it still
        // arrives.
        QVERIFY(makeSocketFile(src + "/e/sock"));
        s.add("d", ZCopyRun::Complete);
        s.add("fifo", ZCopyRun::Complete);
        s.add("e", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            const Snapshot there = snapshot(s.dest);
            // A FIFO has to be made anew: opening it to read its content would wait for a writer
            // that never comes.
            QCOMPARE(there.value("d/fifo"), QByteArray("P"));
            QCOMPARE(there.value("fifo"), QByteArray("P"));
            QCOMPARE(there.value("e/g"), QByteArray("F:g"));
            QVERIFY(!there.contains("e/sock"));
        };
    } else if (scenario == "folder links fanning out") {
        // Seven levels, ten links each to the next: each real folder is copied once.
        for (int level = 1; level <= 7; ++level) {
            const QByteArray dir = src + "/top/r" + QByteArray::number(level);
            makeDirs(dir);
            writeFile(dir + "/f", "level " + QByteArray::number(level));
            // The condition on level leaves the last folder without links. Followed at every turn,
            // the links would multiply: the folder of level 7 can be reached in 10^6 ways.
            for (int k = 0; level < 7 && k < 10; ++k)
                ::symlink(("../r" + QByteArray::number(level + 1)).constData(), (dir + "/k" + QByteArray::number(k)).constData());
        }
        s.add("top", ZCopyRun::Complete);
        s.check = [](Scene &s) {
            const Snapshot there = snapshot(s.dest);
            // The tree has 76 entries: 7 folders, 7 files, 60 links, top and the folder looked at.
            // 200 leaves room for links that became folders, and is far below what a copy along
            // every path would make.
            QVERIFY2(there.size() < 200, QByteArray::number(there.size()).constData());
            QCOMPARE(there.value("top/r7/f"), QByteArray("F:level 7"));
        };
    } else if (scenario == "destination link to a folder") {
        const QByteArray outside = QFile::encodeName(s.work.path()) + "/outside";
        makeDirs(outside);
        writeFile(outside + "/o", "outside");
        makeDirs(src + "/T");
        writeFile(src + "/T/f", "f");
        ::symlink(outside.constData(), (s.dest + "/T").constData());
        // In the destination T is a link to a folder outside. Merging into it would put f where
        // nobody asked for it, so the source is refused and the link stays.
        s.add("T", ZCopyRun::Partial);
        s.check = [outside](Scene &s) {
            QCOMPARE(snapshot(outside).keys(), (QList<QByteArray>{"", "o"}));
            QCOMPARE(snapshot(s.dest).value("T"), "L:" + outside);
        };
    } else if (scenario == "dangling links in the destination") {
        // Nothing is ever made at these two paths by the test. Opening a dangling link for writing
        // with O_CREAT would create the file it names, and the check looks for just that.
        const QByteArray nowhere = QFile::encodeName(s.work.path()) + "/nowhere";
        makeDirs(src + "/T");
        writeFile(src + "/T/x", "x bytes");
        writeFile(src + "/f", "f bytes");
        makeDirs(s.dest + "/T");
        ::symlink((nowhere + "-x").constData(), (s.dest + "/T/x").constData());
        ::symlink((nowhere + "-f").constData(), (s.dest + "/f").constData());
        s.add("T", ZCopyRun::Complete);
        s.add("f", ZCopyRun::Complete);
        // Each link is replaced as an entry; nothing is made where it led.
        s.check = [nowhere](Scene &s) {
            QVERIFY(!exists(nowhere + "-x") && !exists(nowhere + "-f"));
            QCOMPARE(snapshot(s.dest).value("T/x"), QByteArray("F:x bytes"));
            QCOMPARE(snapshot(s.dest).value("f"), QByteArray("F:f bytes"));
        };
    } else if (scenario == "another user's set-ID programs") {
        if (::geteuid() != 0)
            s.skip = "needs root to give files to another user";
        writeFile(src + "/suid", "#!/bin/sh\n");
        writeFile(src + "/sgid", "#!/bin/sh\n");
        makeDirs(src + "/d");
        writeFile(src + "/d/f", "f");
        // The owner comes first and the bits after it, because chown() takes the set-ID bits off
        // an executable file.
        for (const char *n : {"/suid", "/sgid", "/d", "/d/f"})
            ::chown((src + n).constData(), 65534, 65534);
        ::chmod((src + "/suid").constData(), 04755);
        ::chmod((src + "/sgid").constData(), 02755);
        ::chmod((src + "/d").constData(), 02755);
        s.add("suid", ZCopyRun::Complete);
        s.add("sgid", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        // Root bound by the bits may not take d/f out of the other user's folder.
        if (s.move)
            s.keptAnyway = {"d"};
        // A move keeps owner, group and bits (as mv); a copy by root is root's
        // and never set-ID (as cp).
        s.check = [](Scene &s) {
            for (const char *n : {"/suid", "/sgid", "/d", "/d/f"}) {
                struct stat st;
                QVERIFY(::lstat((s.dest + n).constData(), &st) == 0);
                // The process that copies is root, so its copies are root's; the bytes come from a
                // file of user 65534, which must not show in the owner.
                QCOMPARE(int(st.st_uid), s.move ? 65534 : 0);
                QCOMPARE(int(st.st_gid), s.move ? 65534 : 0);
                if (!s.move)
                    QCOMPARE(int(st.st_mode & (S_ISUID | S_ISGID)), 0);
            }
            if (s.move) {
                QCOMPARE(int(modeOf(s.dest + "/suid")), 04755);
                QCOMPARE(int(modeOf(s.dest + "/sgid")), 02755);
                QCOMPARE(int(modeOf(s.dest + "/d")), 02755);
            }
        };
    } else if (scenario == "sparse files on a small disk") {
        s.onSmallFs("8m");
        // 64 MiB each, of which 8 KiB hold data: the rest are holes.
        for (const QByteArray &path : {src + "/sparse", src + "/d/sparse"}) {
            // Makes src/d for the second path; for the first the folder is there already.
            makeDirs(ZPlace::folderOf(path));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // 4 bytes at the start and 6 at 32 MiB: with blocks of 4 KiB, two blocks are taken.
            // ftruncate() then stretches the file to 64 MiB with a hole at its end.
            QVERIFY(::pwrite(fd, "head", 4, 0) == 4 && ::pwrite(fd, "middle", 6, 32 << 20) == 6);
            QVERIFY(::ftruncate(fd, 64 << 20) == 0);
            ::close(fd);
        }
        s.add("sparse", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        s.check = [](Scene &s) {
            for (const char *n : {"/sparse", "/d/sparse"}) {
                struct stat st;
                QVERIFY(::stat((s.dest + n).constData(), &st) == 0);
                QCOMPARE(qint64(st.st_size), qint64(64 << 20));
                // st_blocks counts units of 512 bytes whatever the disk's block size. 64 KiB are
                // 128 units, where the two data blocks need 16; a copy with its holes written out
                // would need 131072 and not fit on the disk at all.
                QVERIFY2(qint64(st.st_blocks) * 512 <= 64 << 10, n);
            }
        };
    } else if (scenario == "source torn while copied") {
        writeFile(src + "/a", "a");
        writeFile(src + "/b", filled(4 << 20, 'b'));
        writeFile(src + "/c", filled(4 << 20, 'c'));
        s.add("a", ZCopyRun::Complete);
        s.add("b", ZCopyRun::Complete); // read again, whole
        s.add("c", ZCopyRun::Partial);  // changed at every read
        s.during = [](Scene &s) {
            s.observer.onPercent = [&s](RecordingObserver &o, int percent) {
                if (percent != 50)
                    return;
                // b is cut from 4 MiB to 1 MiB during its first reading. The entry in the snapshot
                // then falls below 2 MiB, so the second reading passes here undisturbed and can
                // succeed.
                if (o.text.contains("/b\n") && s.before.value("b").size() > (2 << 20)) {
                    QVERIFY(::truncate((s.src + "/b").constData(), 1 << 20) == 0);
                    // The expected bytes can be made anew, because filled() of a smaller size is
                    // the beginning of the larger one.
                    s.before["b"] = "F:" + filled(1 << 20, 'b');
                } else if (o.text.contains("/c\n")) {
                    // Grown each time: within one tick of the clock a
                    // rewrite in place may keep its time.
                    const int fd = ::open((s.src + "/c").constData(), O_WRONLY | O_APPEND);
                    // No limit here: c grows at the middle of every reading, so no reading ever
                    // gets a whole file.
                    QVERIFY(::write(fd, "new", 3) == 3);
                    ::close(fd);
                    s.before["c"] = "F:" + readFile(s.src + "/c");
                }
            };
        };
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/b"), filled(1 << 20, 'b'));
            QVERIFY(!exists(s.dest + "/c"));
            // One "new" for each reading: c is read twice and then given up.
            QCOMPARE(readFile(s.src + "/c"), filled(4 << 20, 'c') + "newnew");
        };
    } else if (scenario == "paths beyond 4096 bytes") {
        // 400 levels of 15-byte names: about 6,400 bytes of path.
        makeDirs(src + "/deep");
        makeDeep(src + "/deep", "level-of-15-ch", 400, 0750);
        s.add("deep", ZCopyRun::Complete);
        // With fewer descriptors than levels, the walk cannot keep one folder open for each level
        // it is in, and the whole path is too long to be handed to a system call in one piece.
        s.descriptors = 100; // far fewer than the levels
        s.check = [](Scene &s) {
            const mode_t mask = ::umask(022);
            ::umask(mask);
            // Every level's bits, and for a move its time, at any depth.
            QCOMPARE(deepLevels(s.dest + "/deep", "level-of-15-ch", s.move ? 0750 : 0750 & ~mask, s.move), 400);
            if (s.move)
                QVERIFY(!exists(s.src + "/deep"));
            else
                QCOMPARE(deepLevels(s.src + "/deep", "level-of-15-ch", 0750, true), 400);
        };
    } else if (scenario == "hard links in the tree") {
        s.onSmallFs("64m"); // as across file systems
        makeDirs(src + "/d/sub/deeper");
        // One file with two names and one with three, spread over three depths, so a second name
        // can turn up in another folder than the first.
        writeFile(src + "/d/a", filled(1 << 20, 'a'));
        ::link((src + "/d/a").constData(), (src + "/d/sub/b").constData());
        writeFile(src + "/d/c", "c");
        ::link((src + "/d/c").constData(), (src + "/d/sub/c2").constData());
        ::link((src + "/d/c").constData(), (src + "/d/sub/deeper/c3").constData());
        s.add("d", ZCopyRun::Complete);
        // A move keeps them (as mv), a copy makes files of their own (as cp -r).
        s.check = [](Scene &s) {
            // The inode number, or 0 for a missing entry. Numbers alone are enough to compare,
            // since the entries looked at lie on one file system.
            const auto id = [](const QByteArray &path) {
                struct stat st;
                return ::lstat(path.constData(), &st) == 0 ? st.st_ino : ino_t(0);
            };
            // Must come first: two missing files would both give 0 and pass for the same file
            // below.
            QVERIFY(id(s.dest + "/d/a") && id(s.dest + "/d/c"));
            // Expected to be equal for a move and different for a copy, so both halves of the rule
            // are tested by one line.
            QCOMPARE(id(s.dest + "/d/sub/b") == id(s.dest + "/d/a"), s.move);
            QCOMPARE(id(s.dest + "/d/sub/c2") == id(s.dest + "/d/c"), s.move);
            QCOMPARE(id(s.dest + "/d/sub/deeper/c3") == id(s.dest + "/d/c"), s.move);
            QCOMPARE(readFile(s.dest + "/d/sub/b"), filled(1 << 20, 'a'));
            QCOMPARE(readFile(s.dest + "/d/sub/deeper/c3"), QByteArray("c"));
        };
    } else if (scenario == "hard links beyond what is held open") {
        s.onSmallFs("64m"); // as across file systems
        // 200 files of two names, the second ones in a folder walked after
        // the first (names with a line break), a file of three names in one
        // folder, and a file whose other name is in another source.
        makeDirs(src + "/d/a");
        makeDirs(src + "/d/b");
        for (int i = 0; i < 200; ++i) {
            const QByteArray n = QByteArray::number(i);
            // A content of its own for each pair, so a second name tied to the wrong first one
            // shows in the bytes as well.
            writeFile(src + "/d/a/f" + n, "file " + n);
            ::link((src + "/d/a/f" + n).constData(), (src + "/d/b/line\nbreak " + n).constData());
        }
        writeFile(src + "/d/three", "three");
        ::link((src + "/d/three").constData(), (src + "/d/three 2").constData());
        ::link((src + "/d/three").constData(), (src + "/d/three 3").constData());
        writeFile(src + "/single", "single");
        ::link((src + "/single").constData(), (src + "/d/single too").constData());
        s.add("d", ZCopyRun::Complete);
        s.add("single", ZCopyRun::Complete);
        s.check = [](Scene &s) {
            const auto id = [](const QByteArray &path) {
                struct stat st;
                return ::lstat(path.constData(), &st) == 0 ? st.st_ino : ino_t(0);
            };
            const QByteArray d = s.dest + "/d";
            for (int i = 0; i < 200; ++i) {
                const QByteArray n = QByteArray::number(i);
                // Rules out that two missing entries, both 0, count as one file in the next line.
                QVERIFY(id(d + "/a/f" + n) != 0);
                QCOMPARE(id(d + "/b/line\nbreak " + n) == id(d + "/a/f" + n), s.move);
                QCOMPARE(readFile(d + "/b/line\nbreak " + n), "file " + n);
            }
            QCOMPARE(id(d + "/three 2") == id(d + "/three"), s.move);
            QCOMPARE(id(d + "/three 3") == id(d + "/three"), s.move);
            // The two names belong to different sources, so a move has to remember links from one
            // source to the next.
            QCOMPARE(id(s.dest + "/single") == id(d + "/single too"), s.move);
            QCOMPARE(readFile(s.dest + "/single"), QByteArray("single"));
        };
    } else if (scenario == "hard link whose first copy failed") {
        // The first name meets a read-only target and is not copied: the
        // second is copied in full on its own.
        s.bindPermissions = true;
        makeDirs(src + "/d/sub");
        writeFile(src + "/d/a", "a bytes");
        ::link((src + "/d/a").constData(), (src + "/d/sub/b").constData());
        makeDirs(s.dest + "/d");
        writeFile(s.dest + "/d/a", "old a");
        ::chmod((s.dest + "/d/a").constData(), 0444);
        // The name b cannot be linked to a copy of a that was never made, and the old target must
        // not be taken for that copy. So b needs the bytes itself.
        s.add("d", ZCopyRun::Partial);
        s.check = [](Scene &s) {
            QCOMPARE(readFile(s.dest + "/d/a"), QByteArray("old a"));
            QCOMPARE(readFile(s.dest + "/d/sub/b"), QByteArray("a bytes"));
        };
    } else if (scenario == "files swapped for links while moved") {
        s.onSmallFs("64m"); // as across file systems
        // sub/b is met first; while it is copied, its other name a and the
        // file c (walked as files already) become links to a file outside:
        // neither is read through, both are reported and, for a move, kept.
        const QByteArray outside = QFile::encodeName(s.work.path()) + "/outside";
        writeFile(outside, "outside");
        makeDirs(src + "/d/sub");
        // 1 MiB, so that there is a middle of the copy at which the hook can act.
        writeFile(src + "/d/sub/b", filled(1 << 20, 'b'));
        ::link((src + "/d/sub/b").constData(), (src + "/d/a").constData());
        writeFile(src + "/d/c", "c");
        s.add("d", ZCopyRun::Partial);
        s.during = [outside](Scene &s) {
            s.observer.onPercent = [&s, outside](RecordingObserver &, int percent) {
                // b is the first file whose bytes are copied.
                if (percent != 50 || s.before.value("d/a").startsWith("L:"))
                    return;
                // unlink() takes away one name; the bytes of b stay, as sub/b still names them.
                // The new links lead to a file outside, and the snapshot notes them as links so
                // that they are expected to stay.
                for (const QByteArray &n : {QByteArray("d/a"), QByteArray("d/c")}) {
                    QVERIFY(::unlink((s.src + '/' + n).constData()) == 0);
                    QVERIFY(::symlink(outside.constData(), (s.src + '/' + n).constData()) == 0);
                    s.before[n] = "L:" + outside;
                }
            };
        };
        s.check = [outside](Scene &s) {
            struct stat st;
            // A second link would mean that the outside file itself was linked into the
            // destination through the swapped name.
            QVERIFY(::lstat(outside.constData(), &st) == 0 && st.st_nlink == 1);
            QCOMPARE(readFile(outside), QByteArray("outside"));
            QCOMPARE(readFile(s.dest + "/d/sub/b"), filled(1 << 20, 'b'));
            for (const char *n : {"/d/a", "/d/c"})
                QVERIFY(!exists(s.dest + n));
        };
    } else if (scenario == "folder swapped for a link while moved") {
        s.onSmallFs("64m"); // as across file systems
        // The folder a comes first; while its file is copied, the folder b
        // (counted already) becomes a link to a folder outside with files of
        // the same names. A move, which takes links as links, brings the link
        // and reads nothing of that folder; a copy follows it as any link to
        // a folder.
        const QByteArray outside = QFile::encodeName(s.work.path()) + "/outside";
        makeDirs(outside);
        writeFile(outside + "/f", "outside");
        makeDirs(src + "/d/a");
        writeFile(src + "/d/a/big", filled(1 << 20, 'a'));
        makeDirs(src + "/d/b");
        writeFile(src + "/d/b/f", "b");
        s.add("d", ZCopyRun::Complete);
        s.during = [outside](Scene &s) {
            s.observer.onPercent = [&s, outside](RecordingObserver &, int percent) {
                if (percent != 50 || s.before.value("d/b").startsWith("L:"))
                    return;
                const QByteArray b = s.src + "/d/b";
                // Put aside out of the source tree and not deleted. The folder's file is then no
                // longer below src, so it leaves the expected snapshot two lines further on.
                QVERIFY(::rename(b.constData(), (s.work.path().toUtf8() + "/b-aside").constData()) == 0);
                QVERIFY(::symlink(outside.constData(), b.constData()) == 0);
                s.before["d/b"] = "L:" + outside;
                s.before.remove("d/b/f");
            };
        };
        s.check = [outside](Scene &s) {
            QCOMPARE(readFile(outside + "/f"), QByteArray("outside"));
            QCOMPARE(readFile(s.dest + "/d/a/big"), filled(1 << 20, 'a'));
            struct stat st;
            QVERIFY(::lstat((s.dest + "/d/b").constData(), &st) == 0);
            // Expected to be a link for a move and a real folder for a copy.
            QCOMPARE(S_ISLNK(st.st_mode), s.move);
            // Holds both ways: through the link the outside file itself is read, in the copied
            // folder its copy.
            QCOMPARE(readFile(s.dest + "/d/b/f"), QByteArray("outside"));
        };
    } else if (scenario == "access lists and attributes") {
        writeFile(src + "/f", "f");
        makeDirs(src + "/d");
        writeFile(src + "/d/g", "g");
        if (!giveAccessLists(src))
            s.skip = "needs setfacl and setfattr, and a disk that holds access lists";
        // Read before the run, since a move deletes the entries they belong to.
        QMap<QByteArray, QByteArray> lists;
        for (const char *n : {"/f", "/d"}) {
            lists[QByteArray(n) + " access"] = attributeOf(src + n, "system.posix_acl_access");
            lists[QByteArray(n) + " note"] = attributeOf(src + n, "user.note");
        }
        lists["/d default"] = attributeOf(src + "/d", "system.posix_acl_default");
        s.add("f", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        // A move keeps them (as mv); a copy has none (as cp) and never bits
        // wider than the list gave: the owning group gets nothing.
        s.check = [lists](Scene &s) {
            for (const char *n : {"/f", "/d"}) {
                const QByteArray name(n);
                QCOMPARE(attributeOf(s.dest + n, "system.posix_acl_access"), s.move ? lists[name + " access"] : "-");
                QCOMPARE(attributeOf(s.dest + n, "user.note"), s.move ? lists[name + " note"] : "-");
                // After a move the group part shows the list's mask again: 0060 for f and 0070 for
                // d. A copy without the list must not keep those bits, for they would then give
                // the owning group what the list denied it, so 0 is expected.
                QCOMPARE(int(modeOf(s.dest + n) & S_IRWXG), s.move ? (n[1] == 'f' ? 0060 : 0070) : 0);
            }
            QCOMPARE(attributeOf(s.dest + "/d", "system.posix_acl_default"), s.move ? lists["/d default"] : "-");
        };
    } else if (scenario == "access lists onto a disk without them") {
        s.onSmallFs("8m", "ramfs");
        writeFile(src + "/f", "f");
        makeDirs(src + "/d");
        writeFile(src + "/d/g", "g");
        if (!giveAccessLists(src))
            s.skip = "needs setfacl and setfattr, and a disk that holds access lists";
        s.add("f", ZCopyRun::Complete);
        s.add("d", ZCopyRun::Complete);
        // The narrower bits, and the entries named.
        s.check = [](Scene &s) {
            for (const char *n : {"/f", "/d"}) {
                QCOMPARE(attributeOf(s.dest + n, "system.posix_acl_access"), QByteArray("-"));
                // Without the list, 0060 or 0070 would no longer be a mask but real rights of the
                // owning group. That holds for a move as much as for a copy.
                QCOMPARE(int(modeOf(s.dest + n) & S_IRWXG), 0);
            }
            if (s.move) {
                // Each entry that lost something is named once, by its path in the source. g had
                // neither a list nor an attribute and is not mentioned.
                QCOMPARE(s.lostAttributes, QStringList({QFile::decodeName(s.src + "/f"), QFile::decodeName(s.src + "/d")}));
            }
        };
    } else if (scenario == "empty and hidden files") {
        makeDirs(src + "/d/.hidden dir");
        writeFile(src + "/d/.hidden dir/.f", ".f");
        writeFile(src + "/d/empty", "");
        writeFile(src + "/empty", "");
        writeFile(src + "/.dot", "dot");
        s.add("d", ZCopyRun::Complete);
        s.add("empty", ZCopyRun::Complete);
        s.add(".dot", ZCopyRun::Complete);
        s.check = [](Scene &s) {
            // A missing empty file has no bytes that would tell, so existence is asked for.
            QVERIFY(exists(s.dest + "/empty") && exists(s.dest + "/d/empty"));
            QCOMPARE(readFile(s.dest + "/d/.hidden dir/.f"), QByteArray(".f"));
        };
    }
}

// Keys are paths below root, so a temporary name is found at any depth, as a file or as a folder
// on the way.
bool hasTemporaries(const QByteArray &root)
{
    const Snapshot all = snapshot(root);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.key().contains(".orvane-"))
            return true;
    }
    return false;
}

}

// The slots share no state: each makes its own folder, observer and run. A slot with _data in its
// name fills the table for the slot named before it.
class tst_ZCopyRun : public QObject
{
    Q_OBJECT
private slots:
    void faults_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("op");
        // The names are the keys that build() branches on. A scenario added there runs only when
        // it is listed here, and one listed here needs its branch there.
        const QList<QByteArray> scenarios = {
            "full: file larger than the disk", "full: old target kept until the copy is whole",
            "full: small files overflow the blocks", "full: folder larger than the free space",
            "full: only root's reserved blocks are free", "free space beyond 32 bits",
            "unreadable file inside a folder", "read-only destination", "source removed before its turn",
            "onto itself: same folder", "onto itself: through a link", "onto itself: through a hard link",
            "folder into itself", "folder into itself through a link", "symbolic-link cycle",
            "stop in the middle", "across file systems", "awkward names", "dangling link",
            "mode 000 folders", "unreadable folders themselves", "50 levels", "empty and hidden files",
            "source changed after it was copied", "read-only and other users' targets",
            "destination link resolving to a source", "destination names a source twice", "link to a folder", "permission bits and times",
            "FIFOs, sockets and devices", "folder links fanning out",
            "destination link to a folder", "dangling links in the destination",
            "another user's set-ID programs", "sparse files on a small disk", "source torn while copied",
            "paths beyond 4096 bytes", "hard links in the tree", "hard links beyond what is held open",
            "hard link whose first copy failed", "files swapped for links while moved",
            "folder swapped for a link while moved",
            "access lists and attributes",
            "access lists onto a disk without them",
        };
        // Two rows for each name, so each scenario is tested both ways on a fresh scene.
        for (const QByteArray &s : scenarios) {
            QTest::newRow(("copy, " + s).constData()) << s << int(Copy);
            QTest::newRow(("move, " + s).constData()) << s << int(Move);
        }
    }

    // Whatever goes wrong, every byte of every source is still there: in its
    // place, or (moved in full) at the destination.
    void faults()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, op);
        Scene s;
        // Before build(), which reads it.
        s.move = op == Move;
        build(scenario, s);
        // Acted on here, because QSKIP leaves just the function it stands in: from build() the
        // test would have gone on. The scene's destructor still clears up.
        if (!s.skip.isEmpty())
            QSKIP(s.skip.constData());
        // After build(), so that this is the state the run starts from, and before the hooks are
        // installed, since they edit it.
        s.before = snapshot(s.src);
        QStringList sources;
        for (const QByteArray &n : std::as_const(s.names))
            sources.append(QFile::decodeName(s.src + '/' + n));
        // Names that are not UTF-8 cannot pass through a QString; their folder can.
        QStringList kept;
        // The run gets its sources in the order of names, so that outcome(i) belongs to
        // names.at(i).
        ZCopyRun run(s.observer, sources, QFile::decodeName(s.dest));
        run.setTitle(op == Move ? "Moving..." : "Copying...");
        // The hooks search the text for a path followed by a line break. If the wording changes so
        // that the source no longer ends a line, they stop acting and their scenarios test
        // nothing.
        run.setCopyToText("from: %1\nto: %2");
        run.setMove(op == Move);
        if (s.during)
            s.during(s);
        {
            // The guard and the limit cover the copy and the delete phase and end with this block:
            // the checks below must read what the run itself could not.
            PermissionBitsBind bind;
            if (s.bindPermissions && !bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            // 0 where the scenario asked for no limit.
            DescriptorLimit limit(s.descriptors);
            QCOMPARE(run.run(), ZCopyRun::Ran);
            // A copy leaves kept empty; the delete phase belongs to moves.
            if (op == Move)
                kept = run.removeCompletedSources();
        }
        s.lostAttributes = run.lostAttributes();
        QVERIFY(!s.observer.running);
        QCOMPARE(s.observer.log.first(), QString(op == Move ? "start Moving..." : "start Copying..."));
        QCOMPARE(s.observer.log.last(), QString("end"));
        for (int i = 0; i < s.names.size(); ++i)
            QVERIFY2(int(run.outcome(i)) == int(s.expect.at(i)), qPrintable(QString::number(i) + ": " + run.notCopied().join(" ")));

        // What the source should look like now: the state before with the hooks' changes, less
        // what a move has rightly deleted.
        Snapshot after = s.before;
        // Taken before the scene's own check, which may change modes or look into shut folders.
        Snapshot now = snapshot(s.src);
        // Removes an entry and what lies below it. The slash matters: for "d" it drops "d" and
        // "d/g" but leaves "dangling" alone. erase() returns the next entry, so the walk goes on
        // after a removal.
        const auto dropBelow = [](Snapshot *snap, const QByteArray &name) {
            for (auto it = snap->begin(); it != snap->end();) {
                const bool below = it.key() == name || it.key().startsWith(name + '/');
                it = below ? snap->erase(it) : std::next(it);
            }
        };
        QStringList expectKept;
        for (int i = 0; i < s.names.size(); ++i) {
            // Asked first, because these sources are Complete too and would otherwise be expected
            // to be gone. They are taken out of both snapshots, so that the comparison says
            // nothing about them.
            if (op == Move && s.keptAnyway.contains(s.names.at(i))) {
                // Partly deleted: what is left is for the case's own check.
                dropBelow(&after, s.names.at(i));
                dropBelow(&now, s.names.at(i));
                expectKept.append(sources.at(i));
            } else if (op == Move && s.expect.at(i) == ZCopyRun::Complete) {
                // Moved in full: the source must have disappeared, and it may not be among those
                // reported as kept.
                dropBelow(&after, s.names.at(i));
            } else {
                expectKept.append(sources.at(i));
            }
        }
        // An empty answer means that no file of the snapshot is missing from both sides. It comes
        // before the exact comparison, since lost bytes are the worst result.
        QCOMPARE(lostFiles(s.before, s.src, s.dest), QByteArray());
        if (op == Move)
            QCOMPARE(kept.join(" "), expectKept.join(" "));
        // For a copy nothing was dropped, so this demands that the source is exactly as it was.
        QCOMPARE(now, after);
        // Holds after failures and stops too: a run that gave up must have cleared its own
        // half-made entries.
        QVERIFY(!hasTemporaries(s.dest));
        if (s.check)
            s.check(s);
    }

    // A move within one file system renames each source; the copy is only
    // where the rename is refused.
    void renames_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        // Each name is matched by a branch in renames(), which sets the trees and the expected
        // outcome.
        for (const char *s : {"onto an existing file", "onto a read-only file", "into itself", "a folder link",
                              "an unreadable sub-folder", "a full disk", "a folder there already", "stop"})
            QTest::newRow(s) << QByteArray(s);
    }
    void renames()
    {
        QFETCH(QByteArray, scenario);
        QTemporaryDir dir;
        std::unique_ptr<SmallFileSystem> fs;
        QByteArray root = QFile::encodeName(dir.path());
        // Source and destination share this one small disk, so that a rename is still possible
        // where a copy is not.
        if (scenario == "a full disk") {
            fs = std::make_unique<SmallFileSystem>("1m");
            if (!fs->mounted())
                QSKIP("needs root to mount a small tmpfs");
            root = fs->path();
        }
        // Both below one root and so on one file system, as rename() needs.
        const QByteArray src = root + "/src";
        const QByteArray dst = root + "/dst";
        QVERIFY(makeDirs(src) && makeDirs(dst) && makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/outside/o", "outside"));
        QByteArray name = "f";
        QByteArray destination = dst;
        // The rule for this test; the branches below change it where a rename must not happen or
        // cannot.
        ZCopyRun::Outcome expected = ZCopyRun::Renamed;
        bool bind = false;
        QVERIFY(writeFile(src + "/f", "new"));
        if (scenario == "onto an existing file") {
            QVERIFY(writeFile(dst + "/f", "old"));
        } else if (scenario == "onto a read-only file") {
            QVERIFY(writeFile(dst + "/f", "old"));
            ::chmod((dst + "/f").constData(), 0444);
            // rename() asks for rights on the folders and not on the file it replaces, so it would
            // succeed here. The run is expected to respect the target's bits all the same.
            bind = true;
            expected = ZCopyRun::Partial;
        } else if (scenario == "into itself") {
            name = "d";
            QVERIFY(makeDirs(src + "/d/sub"));
            destination = src + "/d/sub";
            expected = ZCopyRun::IntoItself;
        } else if (scenario == "a folder link") {
            name = "ln";
            // The link itself has to move; the folder behind it is checked below to be unchanged.
            QVERIFY(::symlink((root + "/outside").constData(), (src + "/ln").constData()) == 0);
        } else if (scenario == "an unreadable sub-folder") {
            name = "d";
            QVERIFY(makeDirs(src + "/d/shut"));
            QVERIFY(writeFile(src + "/d/shut/f", "inside"));
            // A rename never looks into the folder, so shut can go along unread. A copy of the
            // same tree would be Partial.
            bind = true;
        } else if (scenario == "a full disk") {
            // 700 KiB of 1 MiB are taken, and a second 700 KiB would make 1400 KiB: only a rename
            // can succeed.
            QVERIFY(writeFile(src + "/f", filled(700 << 10, 'f'))); // more than is free once more
        } else if (scenario == "a folder there already") {
            name = "d";
            QVERIFY(makeDirs(src + "/d"));
            QVERIFY(writeFile(src + "/d/g", "g"));
            // rename() refuses a target folder that is not empty, so here the copy takes over and
            // g joins h.
            QVERIFY(makeDirs(dst + "/d"));
            QVERIFY(writeFile(dst + "/d/h", "h"));
            expected = ZCopyRun::Complete; // merged by the copy
        } else if (scenario == "stop") {
            expected = ZCopyRun::NotReached;
        }
        const Snapshot before = snapshot(src + '/' + name);
        // Shut after the look at it, which an ordinary user could not take otherwise.
        if (scenario == "an unreadable sub-folder")
            ::chmod((src + "/d/shut").constData(), 0);
        struct stat old;
        // The inode number before the move, to be compared with that of the entry at the
        // destination.
        QVERIFY(::lstat((src + '/' + name).constData(), &old) == 0);
        RecordingObserver observer;
        ZCopyRun run(observer, {QFile::decodeName(src + '/' + name)}, QFile::decodeName(destination));
        run.setMove(true);
        // Tries the rename before any copy. faults() leaves this off, so its moves show the
        // copying way even within one file system.
        run.setRenameFirst(true);
        if (scenario == "stop")
            observer.onStart = [](RecordingObserver &o) { o.stop(); };
        QStringList kept;
        {
            PermissionBitsBind dropped;
            if (bind && !dropped.binding())
                QSKIP("cannot make permission bits bind for root here");
            QCOMPARE(run.run(), ZCopyRun::Ran);
            kept = run.removeCompletedSources();
        }
        QCOMPARE(int(run.outcome(0)), int(expected));
        QCOMPARE(snapshot(root + "/outside").value("o"), QByteArray("F:outside"));
        if (expected == ZCopyRun::Renamed) {
            // The very same entry, now at the destination: nothing copied.
            QVERIFY(kept.isEmpty());
            // A rename leaves nothing to delete, so the source is gone and
            // removeCompletedSources() has nothing to report.
            QVERIFY(!exists(src + '/' + name));
            struct stat now;
            QVERIFY(::lstat((dst + '/' + name).constData(), &now) == 0);
            // The same inode number within one file system: the entry was renamed, not copied and
            // deleted.
            QCOMPARE(quint64(now.st_ino), quint64(old.st_ino));
            ::chmod((dst + "/d/shut").constData(), 0755);
            QCOMPARE(snapshot(dst + '/' + name), before);
        } else if (expected == ZCopyRun::Complete) {
            QVERIFY(kept.isEmpty());
            // The folder's own entry, the moved g and the h that was there before.
            QCOMPARE(snapshot(dst + "/d").keys(), (QList<QByteArray>{"", "g", "h"}));
        } else {
            // Refused or not reached: the source is reported as kept and is unchanged.
            QCOMPARE(kept.size(), 1);
            QCOMPARE(snapshot(src + '/' + name), before);
        }
        if (scenario == "onto a read-only file")
            QCOMPARE(readFile(dst + "/f"), QByteArray("old"));
        QVERIFY(!hasTemporaries(dst));
    }

    // The close key answered yes while a file is on its way: the run ends at the
    // next block, the file half written is gone, nothing else is started.
    void quitStopsAtTheNextBlock()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/src") && makeDirs(root + "/dst"));
        // Large enough that 10 percent is reached with most of the file still to be read.
        QVERIFY(writeFile(root + "/src/a", filled(4 << 20, 'a')));
        QVERIFY(writeFile(root + "/src/b", "b"));
        RecordingObserver observer;
        ZCopyRun run(observer, {dir.path() + "/src/a", dir.path() + "/src/b"}, dir.path() + "/dst");
        run.setMove(true);
        observer.onPercent = [](RecordingObserver &, int percent) {
            if (percent == 10) {
                QEvent quit(QEvent::Quit); // what QCoreApplication::quit() sends
                // sendEvent() delivers at once, so the request is known when this hook returns and
                // before the next block is copied.
                QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
            }
        };
        QCOMPARE(run.run(), ZCopyRun::Ran);
        QVERIFY(run.quitRequested());
        // Unlike Stop, which lets the file on its way finish, a quit drops it: Partial, not
        // Complete.
        QCOMPARE(run.outcome(0), ZCopyRun::Partial);
        QCOMPARE(run.outcome(1), ZCopyRun::NotReached);
        // Neither source was completed, so the delete phase must leave both and name both.
        QCOMPARE(run.removeCompletedSources().size(), 2);
        QCOMPARE(snapshot(root + "/dst").keys(), QList<QByteArray>{""});
        QCOMPARE(readFile(root + "/src/a"), filled(4 << 20, 'a'));
    }

    // A new file has no name until it is complete, so a killed copy leaves
    // nothing; named temporaries that a killed writer left are cleared, and
    // nothing else is.
    void noNamedTemporaries()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/src") && makeDirs(root + "/dst") && makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/src/a", filled(1 << 20, 'a')));
        // A process id that cannot run: above the kernel's limit.
        QVERIFY(writeFile(root + "/dst/.orvane-2147483647-left", "left behind"));
        QVERIFY(writeFile(root + "/outside/keep", "keep"));
        // A leftover name that is a link: it is expected to stay, and the file it leads to as
        // well.
        QVERIFY(::symlink("../outside/keep", (root + "/dst/.orvane-2147483646-link").constData()) == 0);
        // The parent process is still running while the test does, so a temporary with its number
        // may be in use and has to stay.
        const QByteArray running = ".orvane-" + QByteArray::number(qint64(::getppid())) + "-busy";
        QVERIFY(writeFile(root + "/dst/" + running, "busy"));
        // The user's own names that only look like a leftover's.
        const QList<QByteArray> lookAlikes = {".orvane-2147483647-my notes.txt", ".orvane-2147483647-Photos",
                                              ".orvane-02147483647-left"};
        QVERIFY(writeFile(root + "/dst/" + lookAlikes.at(0), "notes"));
        // A folder with something in it, where clearing by mistake would take a user's whole tree.
        QVERIFY(makeDirs(root + "/dst/" + lookAlikes.at(1) + "/album"));
        QVERIFY(writeFile(root + "/dst/" + lookAlikes.at(2), "mine"));
        RecordingObserver observer;
        ZCopyRun run(observer, {dir.path() + "/src/a"}, dir.path() + "/dst");
        QList<QByteArray> seen;
        // Looks into the destination while half of the file is written. Neither "a" nor a
        // temporary name for it may be seen there.
        observer.onPercent = [&seen, root](RecordingObserver &, int percent) {
            if (percent == 50)
                seen = snapshot(root + "/dst").keys();
        };
        QCOMPARE(run.run(), ZCopyRun::Ran);
        // The file ending in "-left" is absent from this list: it has been cleared before the copy
        // is half done.
        QList<QByteArray> during = QList<QByteArray>{"", ".orvane-2147483646-link", running,
                                                     lookAlikes.at(1) + "/album"} + lookAlikes;
        // The snapshot's keys come sorted, so the expected names have to be as well.
        std::sort(during.begin(), during.end());
        QCOMPARE(seen, during);
        // Once the run is over, one name has been added and nothing else has changed.
        QList<QByteArray> after = during + QList<QByteArray>{"a"};
        std::sort(after.begin(), after.end());
        QCOMPARE(snapshot(root + "/dst").keys(), after);
        QCOMPARE(readFile(root + "/outside/keep"), QByteArray("keep"));
    }

    // A new folder is filled under a temporary name and gets its own once it is
    // whole: killed on the way, a copy leaves no tree that looks complete. The
    // next copy into the folder clears the folders such copies left, and never
    // a link's folder or one whose writer still runs.
    void folderIsNamedWhenWhole()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/src/tree/sub") && makeDirs(root + "/dst") && makeDirs(root + "/outside/inner"));
        QVERIFY(writeFile(root + "/src/tree/a", "a"));
        QVERIFY(writeFile(root + "/src/tree/sub/big", filled(4 << 20, 'b')));
        // A leftover with a folder and a file inside: clearing it means removing a tree, not one
        // entry.
        QVERIFY(makeDirs(root + "/dst/.orvane-2147483647-left/deeper"));
        QVERIFY(writeFile(root + "/dst/.orvane-2147483647-left/deeper/part", "part"));
        QVERIFY(writeFile(root + "/outside/inner/keep", "keep"));
        // A link with a leftover's name that leads to a folder. Clearing through it would delete
        // the content of outside, so both are checked to be there at the end.
        QVERIFY(::symlink("../outside", (root + "/dst/.orvane-2147483646-link").constData()) == 0);
        const QByteArray running = ".orvane-" + QByteArray::number(qint64(::getppid())) + "-busy";
        QVERIFY(makeDirs(root + "/dst/" + running));
        RecordingObserver observer;
        ZCopyRun run(observer, {dir.path() + "/src/tree"}, dir.path() + "/dst");
        Snapshot during;
        observer.onPercent = [&during, root](RecordingObserver &, int percent) {
            // Keeps the first look and not a later one; the file "big" is large enough to have a
            // middle.
            if (percent == 50 && during.isEmpty())
                during = snapshot(root + "/dst");
        };
        QCOMPARE(run.run(), ZCopyRun::Ran);
        QCOMPARE(run.outcome(0), ZCopyRun::Complete);

        QVERIFY(!during.contains("tree"));
        // The run works in this process, so its temporary folder carries this process's number.
        const QByteArray filling = ".orvane-" + QByteArray::number(qint64(::getpid())) + '-';
        const QList<QByteArray> names = during.keys();
        // The part after the number is not known beforehand, so just the beginning and the end of
        // the path are compared: "big" lies under its own name below the temporary folder.
        QVERIFY2(std::any_of(names.begin(), names.end(),
                             [&filling](const QByteArray &n) { return n.startsWith(filling) && n.endsWith("/sub/big"); }),
                 names.join(' ').constData());
        // Cleared before the new folder is filled, not after it.
        QVERIFY(!during.contains(".orvane-2147483647-left"));

        QList<QByteArray> after = {"", ".orvane-2147483646-link", running, "tree", "tree/a", "tree/sub", "tree/sub/big"};
        std::sort(after.begin(), after.end());
        QCOMPARE(snapshot(root + "/dst").keys(), after);
        QCOMPARE(readFile(root + "/dst/tree/sub/big"), filled(4 << 20, 'b'));
        QCOMPARE(readFile(root + "/outside/inner/keep"), QByteArray("keep"));
    }

    // Something takes the folder's name while it is filled: it stays as it is,
    // the copy is dropped and reported, and a move keeps its source.
    void nameTakenMeanwhile()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/src/tree") && makeDirs(root + "/dst"));
        QVERIFY(writeFile(root + "/src/tree/big", filled(4 << 20, 'b')));
        RecordingObserver observer;
        ZCopyRun run(observer, {dir.path() + "/src/tree"}, dir.path() + "/dst");
        run.setMove(true);
        observer.onPercent = [root](RecordingObserver &, int percent) {
            // The test for existence makes this happen once. The name is free when the run starts
            // and taken when the filled folder is to get it.
            if (percent == 50 && !QFileInfo::exists(QFile::decodeName(root + "/dst/tree")))
                QVERIFY(writeFile(root + "/dst/tree", "someone else's"));
        };
        QCOMPARE(run.run(), ZCopyRun::Ran);
        QCOMPARE(run.outcome(0), ZCopyRun::Partial);
        // The folder itself is reported, since its files were copied well and just the final name
        // was missing.
        QCOMPARE(run.notCopied(), QStringList{dir.path() + "/src/tree"});
        QCOMPARE(snapshot(root + "/dst").keys(), (QList<QByteArray>{"", "tree"}));
        QCOMPARE(readFile(root + "/dst/tree"), QByteArray("someone else's"));
        QCOMPARE(run.removeCompletedSources(), QStringList{dir.path() + "/src/tree"});
        QCOMPARE(readFile(root + "/src/tree/big"), filled(4 << 20, 'b'));
    }

    // A move's delete phase has a box of its own (its title, the source being
    // deleted, a percentage), and its Stop leaves the rest in place, copied.
    void deletePhaseHasItsBoxAndStop()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/src/d") && makeDirs(root + "/dst"));
        for (int i = 0; i < 400; ++i)
            QVERIFY(writeFile(root + "/src/d/f" + QByteArray::number(i), QByteArray::number(i)));
        const Snapshot before = snapshot(root + "/src");
        RecordingObserver observer;
        ZCopyRun run(observer, {dir.path() + "/src/d"}, dir.path() + "/dst");
        run.setTitle("Moving...");
        run.setDeleteTitle("Deleting...");
        run.setMove(true);
        QCOMPARE(run.run(), ZCopyRun::Ran);
        QCOMPARE(run.outcome(0), ZCopyRun::Complete);
        // The copy is over when these hooks are installed, so the next start is that of the delete
        // box, and a percentage counts from there on.
        bool deleting = false;
        observer.onStart = [&deleting](RecordingObserver &) { deleting = true; };
        observer.onPercent = [&deleting](RecordingObserver &o, int percent) {
            if (deleting && percent >= 40)
                o.stop();
        };
        QCOMPARE(run.removeCompletedSources(), QStringList{dir.path() + "/src/d"});
        QVERIFY(run.stopRequested());
        // The log goes on from the copy, so the part of the delete phase is cut out from its title
        // onwards.
        QStringList shown = observer.log.mid(observer.log.lastIndexOf("start Deleting..."));
        QCOMPARE(shown.size(), 5);
        // The text stands fourth, after start, source and file. It is taken out because a long
        // path may be shown shortened and needs isShownAs() instead of a plain comparison.
        const QString text = shown.takeAt(3);
        QCOMPARE(shown, (QStringList{"start Deleting...", "source", "file", "end"}));
        QVERIFY2(text.startsWith("text ") && isShownAs(text.mid(5), dir.path() + "/src/d"), qPrintable(text));
        QVERIFY(observer.percents.contains(40));
        // Some files are now at the destination alone and the others at both places; none may be
        // missing from both.
        QCOMPARE(lostFiles(before, root + "/src", root + "/dst"), QByteArray());
        // Less one for the folder itself. Stopped at 40 percent, about 160 of the 400 files are
        // deleted and 240 are left; the wide limits allow for deletions until the stop is noticed.
        const int left = snapshot(root + "/src/d").size() - 1;
        QVERIFY2(left > 100 && left < 300, QByteArray::number(left).constData());
    }

    void freeSpaceUnknownCopiesNothing()
    {
        QTemporaryDir dir;
        RecordingObserver observer;
        // The destination does not exist, so its free space cannot be asked for, and the run ends
        // before its box opens.
        ZCopyRun run(observer, {dir.path()}, dir.path() + "/missing");
        QCOMPARE(run.run(), ZCopyRun::FreeSpaceUnknown);
        QVERIFY(observer.log.isEmpty()); // no box for a run that never began
        QCOMPARE(run.outcome(0), ZCopyRun::NotReached);
        // Nothing was copied, so a caller that goes on to the delete phase all the same loses
        // nothing.
        QCOMPARE(run.removeCompletedSources(), QStringList{dir.path()});
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void parentEntryEndsTheRun_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<int>("start");
        // A ".." as destination or as the sole source leaves nothing to do. In the last row ".."
        // is the last name of a longer path: the run begins, stops there and does not reach a.
        QTest::newRow("destination ..") << QStringList{"a"} << ".." << int(ZCopyRun::NothingToDo);
        QTest::newRow("source ..") << QStringList{".."} << "" << int(ZCopyRun::NothingToDo);
        QTest::newRow("folder named .. stops") << QStringList{"sub/..", "a"} << "" << int(ZCopyRun::Ran);
    }
    void parentEntryEndsTheRun()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, dest);
        QFETCH(int, start);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("src/sub"));
        QVERIFY(QDir(dir.path()).mkpath("dst"));
        // There is a file that could be copied, so the empty dst at the end shows that ".." ended
        // the run.
        QVERIFY(writeFile(QFile::encodeName(dir.path()) + "/src/a", "a"));
        QStringList sources;
        for (const QString &n : names)
            sources.append(n == ".." ? n : dir.path() + "/src/" + n);
        RecordingObserver observer;
        // A row that names no destination uses the dst folder.
        ZCopyRun run(observer, sources, dest.isEmpty() ? dir.path() + "/dst" : dest);
        QCOMPARE(int(run.run()), start);
        QVERIFY(QDir(dir.path() + "/dst").isEmpty());
    }

    // Each file is shown with its source and target as they are, a "%2" in a
    // name included; a file's percentages come after its start, each once.
    void reportsEachFile()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // Filling in the two paths one after the other would put the target into the "%2" of this
        // source name. 3 MiB give several percentages.
        QVERIFY(writeFile(root + "/%2 f", filled(3 << 20, 'x')));
        QVERIFY(makeDirs(root + "/dst"));
        RecordingObserver observer;
        ZCopyRun run(observer, {dir.path() + "/%2 f"}, dir.path() + "/dst");
        run.setTitle("Copying...");
        run.setCopyToText("from: %1\nto: %2");
        QCOMPARE(run.run(), ZCopyRun::Ran);
        QCOMPARE(run.outcome(0), ZCopyRun::Complete);
        QStringList log = observer.log;
        QCOMPARE(log.size(), 5);
        // For a copied file the text stands third, before the file's start; in the delete phase it
        // comes after it.
        const QStringList text = log.takeAt(2).split('\n');
        QCOMPARE(log, (QStringList{"start Copying...", "source", "file", "end"}));
        QCOMPARE(text.size(), 2);
        // 11 is the length of "text from: ", and 4 below that of "to: ". What remains is the path
        // as shown.
        QVERIFY2(text.at(0).startsWith("text from: ") && isShownAs(text.at(0).mid(11), dir.path() + "/%2 f"),
                 qPrintable(text.at(0)));
        QVERIFY2(text.at(1).startsWith("to: ") && isShownAs(text.at(1).mid(4), dir.path() + "/dst/%2 f"),
                 qPrintable(text.at(1)));
        QVERIFY(observer.percents.size() > 2);
        QCOMPARE(observer.percents.last(), 100);
        // Strictly rising, so no percentage is reported twice and none goes back.
        for (int i = 1; i < observer.percents.size(); ++i)
            QVERIFY(observer.percents.at(i) > observer.percents.at(i - 1));
    }

    // A path deeper than a box can show is cut in the middle: where it starts
    // and its last names stay, and the box never lays out thousands of
    // characters per file.
    void deepPathIsShownCut()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QByteArray deep = root + "/src";
        for (int level = 0; level < 60; ++level)
            deep += "/level-" + QByteArray::number(level);
        // root.size() + 4 cuts off root and "/src", so the target has the same 60 levels below
        // dst.
        const QByteArray deepTarget = root + "/dst" + deep.mid(root.size() + 4);
        QVERIFY(makeDirs(deep) && makeDirs(deepTarget));
        QVERIFY(writeFile(deep + "/last.txt", filled(4096, 'x')));
        RecordingObserver observer;
        ZCopyRun run(observer, {QFile::decodeName(deep + "/last.txt")}, QFile::decodeName(deepTarget));
        QCOMPARE(run.run(), ZCopyRun::Ran);
        const QString shown = observer.text;
        QCOMPARE(run.outcome(0), ZCopyRun::Complete);
        const QStringList names = shown.split(u'\n');
        QCOMPARE(names.size(), 2);
        // The levels alone make 530 characters (10 of 8 and 50 of 9), so both paths are well over
        // the 200 allowed below and have to be cut.
        const QStringList paths{QFile::decodeName(deep), QFile::decodeName(deepTarget)};
        for (int i = 0; i < 2; ++i) {
            const QString &name = names.at(i);
            QVERIFY2(name.size() <= 200, qPrintable(name));
            QVERIFY2(isShownAs(name, paths.at(i) + "/last.txt"), qPrintable(name));
            QVERIFY2(name.endsWith(QStringLiteral("/level-58/level-59/last.txt")), qPrintable(name));
            // The ellipsis character marks the place where the middle was taken out.
            QVERIFY(name.contains(QChar(0x2026)));
        }
    }
};

// No QApplication: a widget made by the run would end the test at once.
QTEST_GUILESS_MAIN(tst_ZCopyRun)
#include "tst_ZCopyRun.moc"
