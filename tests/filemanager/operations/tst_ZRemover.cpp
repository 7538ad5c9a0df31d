#include "OpsFixture.h"
#include "ZRemover.h"
#include "ZTreeWalk.h"

#include <QTest>

using namespace ops;

class tst_ZRemover : public QObject
{
    Q_OBJECT
private slots:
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
        QTest::newRow("awkward name") << QByteArray("a b 'q' \"$(x)\"\nz") << true << true;
    }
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
        QVERIFY(writeFile(root + "/tree/f\xff", "y"));
        QVERIFY(::symlink("../outside", (root + "/tree/out").constData()) == 0);
        QVERIFY(writeFile(root + "/file", "f"));
        QVERIFY(writeFile(root + "/a b 'q' \"$(x)\"\nz", "f"));
        QVERIFY(::symlink("outside", (root + "/dirlink").constData()) == 0);
        QVERIFY(::symlink("nowhere", (root + "/dangling").constData()) == 0);
        QCOMPARE(ZRemover::DeleteFile(QFile::decodeName(root + '/' + what)), result);
        QCOMPARE(!exists(root + '/' + what), gone);
        // Links are removed as links: what they point at stays.
        QCOMPARE(readFile(root + "/outside/keep"), QByteArray("keep"));
    }

    void linkCycleIsDeleted()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/sub"));
        QVERIFY(::symlink("..", (t + "/sub/up").constData()) == 0);
        QVERIFY(ZRemover::DeleteFile(QFile::decodeName(t)));
        QVERIFY(!exists(t));
    }

    void shutFolderIsReported()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/shut"));
        QVERIFY(writeFile(t + "/shut/f", "x"));
        ::chmod((t + "/shut").constData(), 0);
        {
            PermissionBitsBind bind;
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            QVERIFY(!ZRemover::DeleteFile(QFile::decodeName(t)));
        }
        ::chmod((t + "/shut").constData(), 0755);
        QCOMPARE(readFile(t + "/shut/f"), QByteArray("x"));
    }

    // A folder swapped for a link to another tree between the listing and the
    // delete: nothing of the other tree goes, whichever delete is at work.
    void folderSwappedForALink_data()
    {
        QTest::addColumn<bool>("afterMove");
        QTest::newRow("delete") << false;
        QTest::newRow("the delete of a move") << true;
    }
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
        const ZTreeWalk walk(root + "/top");
        const Snapshot outside = snapshot(root + "/outside");
        int swaps = 0;
        const auto swap = [&](const QByteArray &path) {
            if (path != root + "/top/sub" || swaps++ > 0)
                return;
            QVERIFY(::rename(path.constData(), (root + "/moved").constData()) == 0);
            QVERIFY(::symlink((root + "/outside").constData(), path.constData()) == 0);
        };
        if (afterMove)
            ZRemover::removeCopied(walk.entries(), swap);
        else
            ZRemover::DeleteFile(QFile::decodeName(root + "/top"), swap);
        QCOMPARE(swaps, 1);
        QCOMPARE(snapshot(root + "/outside"), outside);
        QCOMPARE(readFile(root + "/moved/deeper/g"), QByteArray("g"));
    }

    // What appeared after the copy walked the tree stays, and so does its folder.
    void removeCopiedLeavesNewcomers()
    {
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
        QVERIFY(writeFile(root + "/top/b/new", "n"));
        QVERIFY(!ZRemover::removeCopied(walk.entries()));
        const Snapshot left = snapshot(root + "/top");
        QCOMPARE(left.keys(), (QList<QByteArray>{"", "b", "b/new"}));
        QCOMPARE(readFile(root + "/outside/o"), QByteArray("o"));
        QVERIFY(ZRemover::removeCopied(ZTreeWalk(root + "/top").entries()));
        QVERIFY(!exists(root + "/top"));
    }
};

QTEST_MAIN(tst_ZRemover)
#include "tst_ZRemover.moc"
