#include "TempTree.h"
#include "ZDirListing.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The panel's folder reader: kinds from the folder where it reports them, from
// a stat where it does not (as on file systems that report no types) and for
// links, whose target decides folder or file; sizes and times only on request.
class tst_ZDirListing : public QObject
{
    Q_OBJECT
    TempTree fx;

    static QStringList names(const ZDirListing &l, int from, int to)
    {
        QStringList out;
        for (int e = from; e < to; ++e)
            out << l.name(e);
        return out;
    }

private slots:
    void foldersFirstWhateverTheFolderReports_data()
    {
        QTest::addColumn<int>("types");
        QTest::newRow("types from the folder") << int(ZDirListing::TypesFromFolder);
        QTest::newRow("no types reported") << int(ZDirListing::TypesFromStat);
    }
    void foldersFirstWhateverTheFolderReports()
    {
        QFETCH(int, types);
        const QString at = QStringLiteral("kinds%1").arg(types);
        const QString dir = fx.mkdir(at);
        fx.mkdir(at + "/b-folder");
        fx.mkdir(at + "/Z-folder");
        fx.write(at + "/a-file", "12345");
        fx.write(at + "/A-file", "x");
        QVERIFY(QFile::link(dir + "/b-folder", dir + "/c-link-to-folder"));
        QVERIFY(QFile::link(dir + "/a-file", dir + "/0-link-to-file"));
        QVERIFY(QFile::link(dir + "/nowhere", dir + "/dangling"));
        QVERIFY(::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0644) == 0);
        ZDirListing l;
        QVERIFY(l.read(dir, ZDirListing::Types(types)));
        QCOMPARE(names(l, 0, l.folderCount()), (QStringList{"..", "Z-folder", "b-folder", "c-link-to-folder"}));
        QCOMPARE(names(l, l.folderCount(), l.count()), (QStringList{"0-link-to-file", "A-file", "a-file"}));
        QVERIFY(l.hasParentEntry());
        QCOMPARE(l.kind(3), ZDirListing::FolderLink);
        QCOMPARE(l.kind(4), ZDirListing::FileLink);
        QCOMPARE(l.kind(6), ZDirListing::File);
        ZDirListing::Facts facts;
        QVERIFY(l.facts(4, facts));
        QCOMPARE(facts.size, qint64(5)); // the target's size
    }

    // Facts are read when asked: they tell the entry as it is then.
    void factsAreReadWhenAsked()
    {
        const QString dir = fx.mkdir("facts");
        fx.write("facts/f", "1");
        ZDirListing l;
        QVERIFY(l.read(dir));
        fx.write("facts/f", "12345678");
        QVERIFY(QFile::setPermissions(dir + "/f", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        ZDirListing::Facts facts;
        const int f = l.find("f");
        QVERIFY(f >= 0);
        QVERIFY(l.facts(f, facts));
        QCOMPARE(facts.size, qint64(8));
        QVERIFY(facts.executable);
        QVERIFY(QFile::remove(dir + "/f"));
        QVERIFY(!l.facts(f, facts));
    }
};

QTEST_GUILESS_MAIN(tst_ZDirListing)
#include "tst_ZDirListing.moc"
