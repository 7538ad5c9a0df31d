// Sizes and dates past what 32 bits hold, as a 32-bit build (armhf) meets
// them: files over 2 and 4 GiB (sparse), a folder whose sizes add up past
// 4 GiB, and modification times after January 2038, in the properties box and
// in a panel's listing.
#include "../panel/PanelFixture.h"
#include "ZAttributes.h"
#include "ZDirListing.h"
#include "ZTreeWalk.h"

#include <QDateTime>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 GiB = qint64(1) << 30;

// A sparse file of this size and modification time.
bool makeFile(const QString &path, qint64 size, qint64 mtime)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(mtime), 0}};
    return sized && ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}
}

class tst_LargeValues : public QObject
{
    Q_OBJECT
    PanelFixture fx;

private slots:
    void init() { fx.reset(); }

    void largeLateFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("mtime");
        QTest::addColumn<QString>("sizeShown");
        const qint64 in2040 = QDateTime(QDate(2040, 6, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 in2106 = QDateTime(QDate(2106, 3, 1), QTime(8, 30), Qt::UTC).toSecsSinceEpoch();
        QTest::newRow("3 GiB, 2040") << 3 * GiB << in2040 << "3072 Mb";
        QTest::newRow("5 GiB, 2106") << 5 * GiB + 512 * 1024 << in2106 << "5120.5 Mb";
        QTest::newRow("2 GiB + 1, 2038 + 1 s") << 2 * GiB + 1 << qint64(0x80000000LL) << "2048 Mb";
    }
    void largeLateFile()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, mtime);
        QFETCH(QString, sizeShown);
        const QString path = fx.path("big");
        QVERIFY2(makeFile(path, size, mtime), "no sparse file could be made here");

        const QString text = ZAttributes::propertiesText(path);
        QVERIFY2(text.contains(sizeShown), qPrintable(text));
        const QString date = QDateTime::fromSecsSinceEpoch(mtime).toString();
        QVERIFY2(text.contains(date), qPrintable(text + QStringLiteral(" lacks ") + date));

        ZDirListing listing;
        QVERIFY(listing.read(fx.tmp.path()));
        const int entry = listing.find("big");
        QVERIFY(entry >= 0);
        ZDirListing::Facts facts;
        QVERIFY(listing.facts(entry, facts));
        QCOMPARE(facts.size, size);
        QCOMPARE(facts.mtime, mtime);
    }

    // Three files of 1.5 GiB: each fits 32 bits, their sum does not.
    void folderSizeAddsUpPastFourGiB()
    {
        fx.mkdir("folder");
        for (const char *name : {"folder/a", "folder/b", "folder/c"})
            QVERIFY2(makeFile(fx.path(name), 3 * GiB / 2, 0), "no sparse file could be made here");
        QCOMPARE(ZTreeWalk::GetFolderSize(fx.path("folder")), 9 * GiB / 2);
    }
};

QTEST_MAIN(tst_LargeValues)
#include "tst_LargeValues.moc"
