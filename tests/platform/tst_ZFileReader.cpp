/*
 * Checks reading a whole file up to a size limit, with one of three results: read, missing or
 * unreadable. The table builds files, links, a FIFO, a device link and a folder in a temporary
 * directory and reads each one. The other tests cover the modes that open a file for change, with
 * the permissions of a newly made file and the refusal of a read-only one.
 */
#include "PermissionBitsBind.h"
#include "TestFile.h"
#include "Watchdog.h"
#include "ZFileReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_ZFileReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("expected");
        constexpr qint64 limit = 1000;
        QTest::newRow("file") << "file" << qint64(10) << int(ZFileReader::Read);
        QTest::newRow("empty file") << "file" << qint64(0) << int(ZFileReader::Read);
        QTest::newRow("file at the limit") << "file" << limit << int(ZFileReader::Read);
        // The limit itself is still allowed; a single byte more makes the file unreadable, not cut
        // short.
        QTest::newRow("file over the limit") << "file" << limit + 1 << int(ZFileReader::Unreadable);
        QTest::newRow("missing") << "missing" << qint64(0) << int(ZFileReader::Missing);
        QTest::newRow("dangling link") << "dangling" << qint64(0) << int(ZFileReader::Missing);
        // A plain blocking open for reading would wait here until some writer came.
        QTest::newRow("FIFO without a writer") << "fifo" << qint64(0) << int(ZFileReader::Unreadable);
        // The device never reports an end, so reading until the end would not finish.
        QTest::newRow("link to /dev/zero") << "zero" << qint64(0) << int(ZFileReader::Unreadable);
        QTest::newRow("folder") << "folder" << qint64(0) << int(ZFileReader::Unreadable);
        QTest::newRow("link to a file") << "link" << qint64(10) << int(ZFileReader::Read);
    }
    void read()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(int, expected);
        // The rows share one directory, so a counter gives each its own path. For "missing" no
        // branch below applies and nothing is made there.
        static int round = 0;
        const QString name = m_dir.filePath(QStringLiteral("read-%1").arg(++round));
        const QByteArray native = QFile::encodeName(name);
        const QByteArray contents(size, 'x');
        if (kind == QLatin1String("file")) {
            QVERIFY(TestFile::write(name, contents));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(TestFile::write(name + QStringLiteral(".real"), contents));
            QVERIFY(QFile::link(name + QStringLiteral(".real"), name));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(name + QStringLiteral(".gone"), name));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
        } else if (kind == QLatin1String("folder")) {
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
        }
        // Filled beforehand, so that a failed read has to be seen clearing the buffer rather than
        // leaving old contents in it.
        QByteArray data("old");
        // Set up before the read, because the FIFO and /dev/zero rows could otherwise hang the
        // test.
        Watchdog watchdog("ZFileReader::read");
        QCOMPARE(int(ZFileReader::read(name, 1000, &data)), expected);
        QCOMPARE(data, expected == ZFileReader::Read ? contents : QByteArray());
    }

    // A file that is to be changed is made for its user alone.
    void createsPrivateFile()
    {
        const QString name = path("created");
        // A mask of 022 would turn a default mode of 0666 into 0644, so 0600 can come only from
        // the mode asked for. The old mask is put back before the first check, since a failing
        // check leaves the function.
        const mode_t oldMask = ::umask(022);
        QByteArray data;
        const ZFileReader::Result result = ZFileReader::read(name, 1000, &data, ZFileReader::ReadWriteCreate);
        ::umask(oldMask);
        QCOMPARE(int(result), int(ZFileReader::Read));
        QVERIFY(data.isEmpty());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        // Without the create mode a missing file is reported as such and is not made.
        QCOMPARE(int(ZFileReader::read(path("not made"), 1000, &data, ZFileReader::ReadWrite)),
                 int(ZFileReader::Missing));
        QVERIFY(!QFile::exists(path("not made")));
    }

    void readOnlyFileIsNotOpenedForChange()
    {
        // Root, for one, may write to a file whatever its mode bits say, and then the refusal
        // below could not be seen.
        PermissionBitsBind bind;
        if (!bind.binding())
            QSKIP("permission bits do not bind for this user");
        const QString name = path("read-only");
        QVERIFY(TestFile::write(name, "kept"));
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QByteArray data;
        // The same file is refused when opened for change and read when opened only for reading,
        // so the mode makes the difference.
        QCOMPARE(int(ZFileReader::read(name, 1000, &data, ZFileReader::ReadWriteCreate)), int(ZFileReader::Unreadable));
        QCOMPARE(int(ZFileReader::read(name, 1000, &data)), int(ZFileReader::Read));
        QCOMPARE(data, QByteArray("kept"));
    }
};

QTEST_APPLESS_MAIN(tst_ZFileReader)
#include "tst_ZFileReader.moc"
