/*
 * Checks that file names survive the trip from bytes to QString and back even when the bytes are
 * not valid UTF-8, and that such names still reach the right entry on disk. One test runs a table
 * of chosen names through decode, encode and shown, another sends generated names through decode
 * and encode. The last creates entries by raw bytes with POSIX calls and asks about them through
 * the decoded text, so it relies on the same conversion.
 */
#include "ZFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_ZFileName : public QObject
{
    Q_OBJECT

private slots:
    // Valid UTF-8 decodes as the file system names always did; each byte of an
    // invalid sequence becomes U+DC00 + byte; encoding gives the bytes back.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString r(QChar::ReplacementCharacter);
        QTest::newRow("ascii") << QByteArray("a b 'q' $(x)") << "a b 'q' $(x)" << "a b 'q' $(x)";
        // Shown on one line, with a mark where the break is.
        QTest::newRow("newline") << QByteArray("new\nline") << "new\nline" << QStringLiteral("new\u21b5line");
        QTest::newRow("cyrillic") << QByteArray("файл.txt") << QString::fromUtf8("файл.txt")
                                  << QString::fromUtf8("файл.txt");
        QTest::newRow("outside the BMP") << QByteArray("\xf0\x90\x82\x80\xf0\x9f\x98\x80")
                                         << QString::fromUtf8("\xf0\x90\x82\x80\xf0\x9f\x98\x80")
                                         << QString::fromUtf8("\xf0\x90\x82\x80\xf0\x9f\x98\x80");
        QTest::newRow("stray bytes") << QByteArray("bad\xff\xfe.txt")
                                     << QString("bad") + QChar(0xdcff) + QChar(0xdcfe) + ".txt"
                                     << "bad" + r + r + ".txt";
        // C3 starts a two-byte sequence, but "(" is 28, outside the continuation range 80 to BF.
        // Only C3 is escaped and "(" stays as it is.
        QTest::newRow("cut sequence") << QByteArray("\xc3(") << QString(QChar(0xdcc3)) + "(" << r + "(";
        QTest::newRow("at the end") << QByteArray("x\xe2\x82") << QString("x") + QChar(0xdce2) + QChar(0xdc82)
                                    << "x" + r + r;
        // A lax decoder would read C0 AF as "/" and so put a path separator into a name.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString(QChar(0xdcc0)) + QChar(0xdcaf)
                                        << r + r;
        // These bytes are U+DCFF written in the manner of UTF-8. Decoded to that one character
        // they would encode back as the single byte FF, so each byte is escaped on its own.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xbf")
                                           << QString(QChar(0xdced)) + QChar(0xdcb3) + QChar(0xdcbf) << r + r + r;
        // U+10080 is D800 DC80: its low half looks like an escape and is not one.
        QTest::newRow("pair then stray byte") << QByteArray("\xf0\x90\x82\x80\x80")
                                              << QString::fromUtf8("\xf0\x90\x82\x80") + QChar(0xdc80)
                                              << QString::fromUtf8("\xf0\x90\x82\x80") + r;
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                        << QString(QChar(0xdcf4)) + QChar(0xdc90) + QChar(0xdc80) + QChar(0xdc80)
                                        << r + r + r + r;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ZFileName::decode(bytes), text);
        QCOMPARE(ZFileName::encode(text), bytes);
        QCOMPARE(ZFileName::shown(text), shown);
        // fromUtf8 replaces malformed input, so only valid bytes pass this check and are compared
        // with Qt's own decoding.
        if (QString::fromUtf8(bytes).toUtf8() == bytes)
            QCOMPARE(text, QFile::decodeName(bytes));
    }

    // Every two-byte name, valid or not, comes back as it was.
    void everyBytePair()
    {
        // Zero is left out because a Unix file name cannot contain it.
        for (int a = 1; a < 256; ++a) {
            for (int b = 1; b < 256; ++b) {
                // The valid three-byte tail shows whether a lead byte in b, such as C3, swallows
                // the E2 after it.
                const QByteArray bytes = QByteArray(1, char(a)) + char(b) + "\xe2\x82\xac";
                QCOMPARE(ZFileName::encode(ZFileName::decode(bytes)), bytes);
            }
        }
    }

    void kindsOfEntries()
    {
        QTemporaryDir dir;
        const QByteArray top = QFile::encodeName(dir.path());
        QVERIFY(QDir().mkdir(dir.path() + "/ok"));
        const QByteArray folder = top + "/d\xff";
        const QByteArray file = top + "/f\xfe";
        const QByteArray dangling = top + "/l\xfd";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(::symlink("nowhere", dangling.constData()) == 0);
        QVERIFY(ZFileName::isFolder(ZFileName::decode(folder)));
        QVERIFY(!ZFileName::isFile(ZFileName::decode(folder)));
        QVERIFY(ZFileName::isFile(ZFileName::decode(file)));
        QVERIFY(!ZFileName::isFolder(ZFileName::decode(file)));
        // The target does not exist, so this holds only if the link itself is looked at and not
        // followed.
        QVERIFY(ZFileName::exists(ZFileName::decode(dangling)));
        QVERIFY(!ZFileName::isFile(ZFileName::decode(dangling)));
        // Differs from the created file only in its last byte, FC against FE. Both have the same
        // shown form, so the lookup must keep the real byte.
        QVERIFY(!ZFileName::exists(ZFileName::decode(top + "/f\xfc")));
        QVERIFY(ZFileName::isFolder(dir.path() + "/ok"));
    }
};

QTEST_APPLESS_MAIN(tst_ZFileName)
#include "tst_ZFileName.moc"
