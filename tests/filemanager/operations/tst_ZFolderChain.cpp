#include "OpsFixture.h"
#include "ZFolderChain.h"

#include <QTest>

using namespace ops;

namespace {

// The entry a walk gives for the path below top, as it is now.
ZTreeEntry walked(const QByteArray &top, const QByteArray &relative)
{
    ZTreeEntry e;
    e.path = top + '/' + relative;
    e.relative = relative;
    struct stat st;
    if (::lstat(e.path.constData(), &st) == 0) {
        e.kind = S_ISDIR(st.st_mode) ? ZTreeEntry::Folder : ZTreeEntry::File;
        e.describe(st);
    }
    return e;
}

QByteArray readAt(const ZPlace &place)
{
    const int fd = ::openat(place.folder, place.path(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return "<none>";
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, int(qMax<ssize_t>(n, 0)));
}

}

// The entries of a folder are reached from the folder the walk was in, on both
// sides: where that folder is no longer it (swapped for a link since it was
// walked), they are reached nowhere, never by a path that leads elsewhere now.
class tst_ZFolderChain : public QObject
{
    Q_OBJECT
private slots:
    void entriesOnlyOfTheFolderWalked_data()
    {
        QTest::addColumn<QByteArray>("since");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("nothing") << QByteArray() << QByteArray("inside") << QByteArray("d/f");
        QTest::newRow("source folder swapped for a link") << QByteArray("source") << QByteArray("<none>") << QByteArray();
        QTest::newRow("target folder swapped for a link") << QByteArray("target") << QByteArray("<none>") << QByteArray();
    }
    void entriesOnlyOfTheFolderWalked()
    {
        QFETCH(QByteArray, since);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(makeDirs(root + "/src/d") && makeDirs(root + "/dst/d") && makeDirs(root + "/outside"));
        QVERIFY(writeFile(root + "/src/d/f", "inside"));
        // A file of that name outside to be read, or its name free to be made.
        const QList<QByteArray> outside = since == "target" ? QList<QByteArray>{""} : QList<QByteArray>{"", "f"};
        if (outside.size() > 1)
            QVERIFY(writeFile(root + "/outside/f", "outside"));
        const ZTreeEntry top = walked(root + "/src", QByteArray());
        const ZTreeEntry folder = walked(root + "/src", "d");
        const ZTreeEntry file = walked(root + "/src", "d/f");
        const QByteArray side = since == "source" ? root + "/src/d" : root + "/dst/d";
        if (!since.isEmpty()) {
            QVERIFY(::rename(side.constData(), (root + "/aside").constData()) == 0);
            QVERIFY(::symlink((root + "/outside").constData(), side.constData()) == 0);
        }
        {
            ZFolderChain chain;
            chain.reach(top);
            chain.enter(top, ZPlace(root + "/src"), ZPlace(root + "/dst"));
            chain.reach(folder);
            chain.enter(folder, chain.source(folder), chain.target(folder, root + "/dst/d"));
            chain.reach(file);
            QCOMPARE(readAt(chain.source(file)), read);
            const ZPlace to = chain.target(file, root + "/dst/d/f");
            const int fd = ::openat(to.folder, to.path(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0)
                ::close(fd);
            chain.leaveAll();
        }
        QCOMPARE(snapshot(root + "/outside").keys(), outside);
        QCOMPARE(snapshot(root + "/dst").contains("d/f"), written == "d/f");
    }
};

QTEST_GUILESS_MAIN(tst_ZFolderChain)
#include "tst_ZFolderChain.moc"
