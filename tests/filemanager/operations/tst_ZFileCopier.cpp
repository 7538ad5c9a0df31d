#include "OpsFixture.h"
#include "ZFileCopier.h"

#include <QTest>

using namespace ops;

class tst_ZFileCopier : public QObject
{
    Q_OBJECT
private slots:
    void progressPerBlock_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("short file") << 500 << QList<int>{0};
        QTest::newRow("3000 bytes") << 3000 << QList<int>{0, 34, 68};
        QTest::newRow("multiple of a block ends at 100") << 2048 << QList<int>{0, 50, 100};
        QTest::newRow("one block") << 1024 << QList<int>{0, 100};
        QTest::newRow("empty file") << 0 << QList<int>{};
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
        QCOMPARE(snapshot(root).keys(), (QList<QByteArray>{"", "dst", "src"}));
    }

    void linkTargetIsWrittenThrough()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(writeFile(root + "/src", "data"));
        QVERIFY(writeFile(root + "/real", "old"));
        QVERIFY(::symlink("real", (root + "/link").constData()) == 0);
        QCOMPARE(ZFileCopier::copy(root + "/src", root + "/link"), ZFileCopier::Copied);
        QCOMPARE(readFile(root + "/real"), QByteArray("data"));
        QCOMPARE(snapshot(root).value("link"), QByteArray("L:real"));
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
        const Snapshot before = snapshot(root);
        QCOMPARE(int(ZFileCopier::copy(source, target)), result);
        QCOMPARE(snapshot(root), before);
    }
};

QTEST_MAIN(tst_ZFileCopier)
#include "tst_ZFileCopier.moc"
