/*
 * Checks that ZPicture::load goes by a file's contents, and that a path without a usable picture
 * gives a null result instead of a hang. The cases share one temporary folder, where they write
 * their input under different names before loading it. The plugin check has to stay the first
 * slot: Qt Test runs the slots in the order they are declared, and a plugin loaded by an earlier
 * case would still be mapped.
 */
#include "TestFile.h"
#include "Watchdog.h"
#include "ZFileReader.h"
#include "ZPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_ZPicture : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Encodes a solid red image in memory. The buffer writes straight into bytes, so the result is
    // complete once save() returns.
    static QByteArray png(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private slots:
    // Asked before anything else in this process: Qt's own PNG reader takes a
    // PNG, no image plugin is loaded to be asked first.
    void aPngLoadsNoImagePlugin()
    {
        // A 2 x 3 PNG, written out so that no image writer runs before.
        const QByteArray bytes = QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200000002000000030806000000b9eade81"
            "0000001149444154789c63f8cfc0f01f8419301800a1790bf54dc49a070000000049454e44ae426082");
        const QString path = m_dir.filePath(QStringLiteral("first"));
        QVERIFY(TestFile::write(path, bytes));
        QCOMPARE(ZPicture::load(path).size(), QSize(2, 3));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        // /proc/self/maps names the files mapped into this process, so a loaded plugin would show
        // up by its folder, imageformats.
        QVERIFY(!maps.readAll().contains("/imageformats/"));
    }

    // The format comes from the contents, as for a name without a suffix.
    void loadsAPicture()
    {
        const QString path = m_dir.filePath(QStringLiteral("tab"));
        QVERIFY(TestFile::write(path, png(7, 5)));
        QCOMPARE(ZPicture::load(path).size(), QSize(7, 5));
    }

    void nonPicturesGiveNone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("text") << "text";
        QTest::newRow("missing") << "missing";
        QTest::newRow("too large") << "large";
    }
    void nonPicturesGiveNone()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + QStringLiteral(".png"));
        // The kind "missing" matches no branch, so nothing is created at the path. The large file
        // begins with a valid PNG and is padded past PictureLimit, which makes its size the thing
        // under test and not its header.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("text"))
            QVERIFY(TestFile::write(path, "not a picture"));
        else if (kind == QLatin1String("large"))
            QVERIFY(TestFile::write(path, png(3, 3) + QByteArray(ZFileReader::PictureLimit, '\0')));
        const QString kept = m_dir.filePath(QStringLiteral("kept.png"));
        QVERIFY(TestFile::write(kept, png(2, 2)));
        QPixmap picture;
        QVERIFY(ZPicture::load(picture, kept));
        // Opening a FIFO without a writer blocks and /dev/zero has no end, so a plain read of
        // either would not return. The watchdog is therefore set up before the first load of such
        // a path.
        Watchdog watchdog("loading a picture");
        QVERIFY(ZPicture::load(path).isNull());
        QVERIFY(!ZPicture::load(picture, path));
        // A failed load leaves the caller's pixmap as it was, here the 2 x 2 picture from
        // kept.png.
        QCOMPARE(picture.size(), QSize(2, 2));
    }
};

QTEST_MAIN(tst_ZPicture)
#include "tst_ZPicture.moc"
