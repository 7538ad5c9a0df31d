/*
 * Checks how a folder tree is walked: which entries come out, in what order, with what sizes, and
 * when the walk calls itself incomplete. The constructor does the whole walk; entries are either
 * kept for entries() or handed to a visit function one by one, and the totals and flags are read
 * afterwards. Several tests run two walks over the same tree and compare them, so one way of
 * walking serves as the measure for the other. Links get special care, because following them can
 * lead out of the tree or round in a circle.
 */
#include "OpsFixture.h"
#include "ZFileName.h"
#include "ZTreeWalk.h"

#include <algorithm>
#include <sys/stat.h>

#include <QTest>

using namespace ops;

// No state is shared: each test lays out its own temporary folder, and the walks are made only
// after the layout is finished.
class tst_ZTreeWalk : public QObject
{
    Q_OBJECT
private slots:
    // Markers before the contents of their folders, sub-trees before files,
    // case-insensitive order, hidden and empty entries included.
    void markersAndOrder()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/B/empty"));
        QVERIFY(makeDirs(t + "/a"));
        QVERIFY(makeDirs(t + "/.hidden"));
        QVERIFY(writeFile(t + "/a/x", "1"));
        QVERIFY(writeFile(t + "/Z", "22"));
        QVERIFY(writeFile(t + "/b", ""));
        QVERIFY(writeFile(t + "/.dot", "333"));
        const QString top = dir.path() + "/top";
        // A folder is shown by its path with "/.." added, even when it is empty. Compared by
        // bytes, B would come before a; without case it comes after. Files follow all folders of
        // the same level, so .dot comes after everything in B.
        const QStringList expected = {
            top + "/..", top + "/.hidden/..", top + "/a/..", top + "/a/x", top + "/B/..",
            top + "/B/empty/..", top + "/.dot", top + "/b", top + "/Z",
        };
        QCOMPARE(ZTreeWalk::GetFilesInFolder(top), expected);
        // 1 + 22 + nothing + 333 make 1 + 2 + 0 + 3 = 6 bytes; folders add nothing.
        QCOMPARE(ZTreeWalk::GetFolderSize(top), qint64(6));
        QVERIFY(ZTreeWalk(t).complete());
    }

    // Handed out one by one, the walk gives the same entries in the same order
    // and the same totals, and the visit can stop it.
    void visitedAsKept()
    {
        // The tree holds a link to a sibling folder and one, B/deeper/up, that leads back to B, so
        // both link modes have something to disagree on. Within one mode, keeping and handing out
        // must still agree in everything.
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/B/deeper/deepest") && makeDirs(t + "/a") && makeDirs(t + "/outside"));
        QVERIFY(writeFile(t + "/a/x", "1") && writeFile(t + "/B/deeper/y", "22") && writeFile(t + "/Z", "333"));
        QVERIFY(::symlink("../outside", (t + "/a/link").constData()) == 0);
        QVERIFY(::symlink("..", (t + "/B/deeper/up").constData()) == 0);
        for (const ZTreeWalk::Links links : {ZTreeWalk::FollowLinks, ZTreeWalk::KeepLinks}) {
            const ZTreeWalk kept(t, links);
            QStringList visited;
            const ZTreeWalk handed(t, links, {}, nullptr, [&](ZTreeEntry &e) {
                // Path, kind and size are joined into one text per entry, so a single list
                // comparison covers contents and order.
                visited << QFile::decodeName(e.path) + QString::number(e.kind) + QString::number(e.size);
                return true;
            });
            QStringList expected;
            for (const ZTreeEntry &e : kept.entries())
                expected << QFile::decodeName(e.path) + QString::number(e.kind) + QString::number(e.size);
            QCOMPARE(visited, expected);
            QVERIFY(handed.entries().isEmpty());
            QCOMPARE(handed.totalSize(), kept.totalSize());
            QCOMPARE(handed.complete(), kept.complete());
            QCOMPARE(handed.missed(), kept.missed());
            // An empty visit given explicitly keeps no entries and only counts, unlike leaving the
            // argument out. The sum is 1 + 2 + 3 = 6 in both modes: the links themselves add
            // nothing, and neither does the empty folder behind one of them.
            const ZTreeWalk counted(t, links, {}, nullptr, {});
            QCOMPARE(counted.totalSize(), qint64(6));
            QVERIFY(counted.entries().isEmpty());
        }
        int seen = 0;
        // The visit answers true twice and false at the third entry, and no fourth one may follow.
        // That entry is a/link, ahead of the circle in B, so the walk is incomplete here because
        // it was stopped.
        const ZTreeWalk stopped(t, ZTreeWalk::FollowLinks, {}, nullptr, [&](ZTreeEntry &) { return ++seen < 3; });
        QCOMPARE(seen, 3);
        QVERIFY(stopped.stopped());
        QVERIFY(!stopped.complete());
    }

    // The names of a folder in the order of their texts compared without
    // case, equal texts by their bytes: plain ASCII names and others alike.
    void orderOfNames_data()
    {
        // The names aim at the places where orders differ. "_" and "[" lie between the capital and
        // small letters in ASCII, so folding to upper case would sort them differently from
        // folding to lower case. The long names share their first seven or eight letters, so the
        // decision falls late or by length alone.
        QTest::addColumn<QByteArrayList>("names");
        QTest::newRow("lower case") << QByteArrayList{"b", "a_", "_x", "[y", "z~", "9", "a.b", "ab", "a", "{"};
        QTest::newRow("long, lower case") << QByteArrayList{"abcdefgh1", "abcdefgh", "abcdefgh_", "abcdefg", "abcdefgha", "abcdefgi"};
        QTest::newRow("long") << QByteArrayList{"abcdefgh1", "ABCDEFGH", "abcdefgh_", "Abcdefg", "abcdefghA", "abcdefgha", "ABCDEFGI"};
        QTest::newRow("ascii") << QByteArrayList{"b", "B", "a_", "A", "ab", "Ab", "_x", "[y", "z~", "Z1", "9", "a.b"};
        QTest::newRow("prefixes") << QByteArrayList{"file10", "File1", "file", "FILE", "file2", "fil"};
        QTest::newRow("not ascii") << QByteArrayList{"b", "\xd0\x91", "\xd0\xb1", "A", "a\xff", "a", "Z"};
    }
    // The expected order is worked out here from the decoded names, so rows may list them in any
    // order. Names such as b and B need a file system that tells case apart.
    void orderOfNames()
    {
        QFETCH(QByteArrayList, names);
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path());
        for (const QByteArray &name : names)
            QVERIFY(writeFile(t + '/' + name, "x"));
        QByteArrayList expected = names;
        std::sort(expected.begin(), expected.end(), [](const QByteArray &a, const QByteArray &b) {
            const int c = QString::compare(ZFileName::decode(a), ZFileName::decode(b), Qt::CaseInsensitive);
            // For b and B the texts compare equal, so the bytes decide and B (0x42) goes before b
            // (0x62). Without this second step std::sort could leave equal texts in either order.
            return c != 0 ? c < 0 : a < b;
        });
        QByteArrayList walked;
        const ZTreeWalk walk(t);
        for (const ZTreeEntry &e : walk.entries()) {
            // The walked folder itself comes with an empty relative path and is not one of the
            // names.
            if (!e.relative.isEmpty())
                walked << e.relative;
        }
        QCOMPARE(walked, expected);
    }

    // Told to take the listing's type for regular files, the walk gives the
    // same entries in the same order, each file with its identity only; links
    // and everything else are looked at as before.
    void listedFiles()
    {
        // Covers what a directory can list: folders, plain files, links to a file and to a folder,
        // and a fifo. The plain walk, which looks at every entry, is the measure.
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/sub") && makeDirs(t + "/other"));
        QVERIFY(writeFile(t + "/sub/f", "1") && writeFile(t + "/g", "22") && writeFile(t + "/other/h", "333"));
        QVERIFY(::symlink("g", (t + "/link").constData()) == 0);
        QVERIFY(::symlink("other", (t + "/folderLink").constData()) == 0);
        QVERIFY(::mkfifo((t + "/fifo").constData(), 0600) == 0);
        const ZTreeWalk looked(t);
        QList<ZTreeEntry> listed;
        QSet<ZFileId> walked;
        const ZTreeWalk walk(t, ZTreeWalk::FollowLinks, {}, &walked, [&](ZTreeEntry &e) {
            listed << e;
            return true;
        }, ZTreeWalk::ListedFiles);
        QVERIFY(walk.complete());
        // Has to come before the loop, which uses one index for both lists.
        QCOMPARE(listed.size(), looked.entries().size());
        for (int i = 0; i < listed.size(); ++i) {
            const ZTreeEntry &a = listed.at(i);
            const ZTreeEntry &b = looked.entries().at(i);
            QCOMPARE(a.path, b.path);
            QCOMPARE(a.relative, b.relative);
            QCOMPARE(a.kind, b.kind);
            QCOMPARE(a.link, b.link);
            // Device and inode are known even for a file that was not looked at, so such an entry
            // can still be recognised as the same file.
            QCOMPARE(ZFileId::of(a.dev, a.ino), ZFileId::of(b.dev, b.ino));
            if (a.kind != ZTreeEntry::File || a.link)
                QCOMPARE(a.size, b.size); // looked at: all of it is known
        }
    }

    // A sparse 5 GiB file: sizes are 64-bit.
    void sizesAreWide()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path());
        const int fd = ::open((t + "/big").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        // ftruncate sets the length without writing data, so the file takes hardly any disk space.
        // 5 << 30 is 5368709120, which in 32 bits would shrink to 1073741824; the LL keeps the
        // shift itself from overflowing.
        QVERIFY(::ftruncate(fd, 5LL << 30) == 0);
        ::close(fd);
        QVERIFY(writeFile(t + "/small", "12345"));
        QCOMPARE(ZTreeWalk::GetFolderSize(dir.path()), (5LL << 30) + 5);
    }

    // Both links lead back to top, one by a relative and one by an absolute text. Neither is
    // entered or listed, and the walk reports itself incomplete, because what the links stand for
    // was left out.
    void linkCycleEndsTheWalk()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/sub"));
        QVERIFY(writeFile(t + "/sub/f", "data"));
        QVERIFY(::symlink("..", (t + "/sub/up").constData()) == 0);
        QVERIFY(::symlink(t.constData(), (t + "/self").constData()) == 0);
        const ZTreeWalk walk(t);
        QVERIFY(!walk.complete());
        QCOMPARE(walk.entries().size(), 3); // top, sub, sub/f
        QCOMPARE(walk.totalSize(), qint64(4));
    }

    // "link" marks an entry that is a link itself, "belowLink" one that was reached through a
    // link. A dangling link is listed with the kind Other and sorted after the folders, and it
    // does not make the walk incomplete.
    void followedLinksAreMarked()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/outside/o", "o"));
        QVERIFY(makeDirs(root + "/top"));
        QVERIFY(::symlink("../outside", (root + "/top/ln").constData()) == 0);
        QVERIFY(::symlink("nowhere", (root + "/top/dangling").constData()) == 0);
        const ZTreeWalk walk(root + "/top");
        QVERIFY(walk.complete());
        const QList<ZTreeEntry> &e = walk.entries();
        // Checked first because the lines below index up to e[3].
        QCOMPARE(e.size(), 4);
        QCOMPARE(e[1].relative, QByteArray("ln"));
        QVERIFY(e[1].link && !e[1].belowLink && e[1].kind == ZTreeEntry::Folder);
        QCOMPARE(e[2].relative, QByteArray("ln/o"));
        QVERIFY(e[2].belowLink && e[2].kind == ZTreeEntry::File);
        QCOMPARE(e[3].relative, QByteArray("dangling"));
        QVERIFY(e[3].link && e[3].kind == ZTreeEntry::Other);
    }

    // The same tree is walked twice and only the mode of "shut" differs, so the change from
    // incomplete to complete can come from nothing else.
    void unreadableFolderMakesItIncomplete()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(t + "/shut"));
        QVERIFY(writeFile(t + "/shut/f", "x"));
        ::chmod((t + "/shut").constData(), 0);
        {
            PermissionBitsBind bind;
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            QVERIFY(!ZTreeWalk(t).complete());
        }
        ::chmod((t + "/shut").constData(), 0755);
        QVERIFY(ZTreeWalk(t).complete());
    }

    void fiftyLevels()
    {
        QTemporaryDir dir;
        QByteArray path = QFile::encodeName(dir.path()) + "/top";
        const QByteArray top = path;
        for (int i = 0; i < 50; ++i)
            path += "/l" + QByteArray::number(i);
        QVERIFY(makeDirs(path));
        QVERIFY(writeFile(path + "/deep", "deep"));
        const ZTreeWalk walk(top);
        QVERIFY(walk.complete());
        // 50 nested folders, top above them and the file at the bottom: 52 entries. With one entry
        // on each level, the file is bound to be the last.
        QCOMPARE(walk.entries().size(), 52);
        QCOMPARE(walk.entries().last().path, path + "/deep");
    }
};

QTEST_MAIN(tst_ZTreeWalk)
#include "tst_ZTreeWalk.moc"
