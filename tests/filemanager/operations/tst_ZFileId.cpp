/*
 * Checks that two ids are equal exactly when their names lead to the same object. Two files, f and
 * g, and two more names for f, a symbolic and a hard link, are made once in m_dir; the tests share
 * them and only read, so their order does not matter.
 */
#include "OpsFixture.h"
#include "ZFileId.h"

#include <QSet>
#include <QTest>

using namespace ops;

// One identity of a file system object for every comparison the operations
// make: through links, hard links and stat results alike.
class tst_ZFileId : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray at(const char *name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(writeFile(at("f"), "f"));
        QVERIFY(writeFile(at("g"), "g"));
        QCOMPARE(::symlink(at("f").constData(), at("link").constData()), 0);
        QCOMPARE(::link(at("f").constData(), at("hard").constData()), 0);
    }

    void sameObject_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("itself") << QByteArray("f") << QByteArray("f") << true;
        QTest::newRow("through a link") << QByteArray("f") << QByteArray("link") << true;
        QTest::newRow("hard link") << QByteArray("f") << QByteArray("hard") << true;
        QTest::newRow("another file") << QByteArray("f") << QByteArray("g") << false;
        // An id of nothing equals no id, not even one of the same missing name, so two absent
        // files do not pass for one.
        QTest::newRow("nothing there") << QByteArray("missing") << QByteArray("missing") << false;
    }
    void sameObject()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, same);
        const ZFileId idA = ZFileId::of(at(a.constData()));
        const ZFileId idB = ZFileId::of(at(b.constData()));
        QCOMPARE(idA == idB, same);
        QCOMPARE(idA != idB, !same);
        struct stat st;
        // Skipped for the missing name, which has no stat result to build an id from.
        if (::stat(at(a.constData()).constData(), &st) == 0) {
            QCOMPARE(ZFileId::of(st), idA);
            QCOMPARE(ZFileId::of(st.st_dev, st.st_ino), idA);
        }
    }

    void keysASet()
    {
        // Four names but two objects: the hash must agree with ==, or the three names of f would
        // not fall together.
        const QSet<ZFileId> ids{ZFileId::of(at("f")), ZFileId::of(at("link")), ZFileId::of(at("hard")),
                                ZFileId::of(at("g"))};
        QCOMPARE(ids.size(), 2);
        QVERIFY(ids.contains(ZFileId::of(at("hard"))));
    }
};

QTEST_MAIN(tst_ZFileId)
#include "tst_ZFileId.moc"
