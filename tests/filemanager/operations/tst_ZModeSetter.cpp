/*
 * Checks ZModeSetter on real trees: reading a mode for the picker, setting one on a file, and
 * setting one on a folder with all that is below it. Modes travel in two forms, as the picker's
 * decimal number whose digits look octal (644) and as the real bits (0644), and the data rows pair
 * them. The later tests cover links, special bits, modes that shut folders and very deep trees.
 * Those that depend on permissions being enforced hold a PermissionBitsBind while apply runs.
 */
#include "OpsFixture.h"
#include "ZModeSetter.h"

#include <QTest>

using namespace ops;

namespace {
// Gives only the nine permission bits, or -1 when the path cannot be read. Set-ID and sticky bits
// are cut off, so the test of those bits reads st_mode itself.
int modeOf(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}

class tst_ZModeSetter : public QObject
{
    Q_OBJECT
private slots:
    void pickerShowsOctalDigits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shown");
        QTest::newRow("rw-r--r--") << 0644 << 644;
        // Octal 0751 is 489 as a plain number, yet the picker must show 751: each octal digit
        // becomes a decimal one.
        QTest::newRow("rwxr-x--x") << 0751 << 751;
        QTest::newRow("---------") << 0 << 0;
    }
    void pickerShowsOctalDigits()
    {
        QFETCH(int, mode);
        QFETCH(int, shown);
        QTemporaryDir dir;
        const QByteArray f = QFile::encodeName(dir.path()) + "/f";
        QVERIFY(writeFile(f, "x"));
        ::chmod(f.constData(), mode_t(mode));
        QCOMPARE(ZModeSetter::pickerValue(QFile::decodeName(f)), shown);
        // -1 keeps a missing file apart from one of mode 000, which shows as 0.
        QCOMPARE(ZModeSetter::pickerValue(dir.path() + "/missing"), -1);
    }

    void apply_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("mode");
        QTest::newRow("600") << 600 << true << 0600;
        QTest::newRow("digit 9") << 9 << false << 0644;
        // The middle digit of 680 is not octal, so the pick is refused as a whole and the file
        // keeps its 0644.
        QTest::newRow("digit 8") << 680 << false << 0644;
        QTest::newRow("000") << 0 << true << 0;
    }
    void apply()
    {
        QFETCH(int, picked);
        QFETCH(bool, ok);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QByteArray f = QFile::encodeName(dir.path()) + "/f";
        QVERIFY(writeFile(f, "x"));
        ::chmod(f.constData(), 0644);
        QCOMPARE(ZModeSetter::apply(QFile::decodeName(f), picked), ok);
        QCOMPARE(modeOf(f), mode);
    }

    void folderTreeGets755()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray t = root + "/top";
        QVERIFY(makeDirs(t + "/sub/deeper"));
        QVERIFY(writeFile(t + "/sub/deeper/f", "x"));
        QVERIFY(writeFile(t + "/.hidden", "x"));
        QVERIFY(writeFile(root + "/outside", "x"));
        ::chmod((root + "/outside").constData(), 0600);
        QVERIFY(::symlink("../outside", (t + "/ln").constData()) == 0);
        // This link leads from top/sub back to top, so a walk that followed links would go round
        // in a circle.
        QVERIFY(::symlink("..", (t + "/sub/up").constData()) == 0);
        ::chmod((t + "/sub").constData(), 0);
        // The folder sub has mode 0 at this point, so its owner cannot list it until it gets its
        // new mode or at least some access.
        QVERIFY(ZModeSetter::apply(QFile::decodeName(t), 755));
        for (const QByteArray &p : {t, t + "/sub", t + "/sub/deeper", t + "/sub/deeper/f", t + "/.hidden"})
            QCOMPARE(modeOf(p), 0755);
        QCOMPARE(modeOf(root + "/outside"), 0600); // not through the link
    }

    // As chmod -R 775: folders keep their set-group-ID and sticky bits, files
    // get exactly the bits picked.
    void foldersKeepSetGroupAndSticky()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/shared"));
        QVERIFY(writeFile(t + "/shared/f", "x"));
        ::chmod(t.constData(), 02770);
        ::chmod((t + "/shared").constData(), 01777);
        ::chmod((t + "/shared/f").constData(), 02755);
        QVERIFY(ZModeSetter::apply(QFile::decodeName(t), 775));
        struct stat st;
        QVERIFY(::stat(t.constData(), &st) == 0);
        // 02770 becomes 02775: the set-group-ID bit stays and the nine lower bits are replaced. In
        // the same way 01777 becomes 01775 below, while the file's 02755 loses its special bit and
        // ends as 0775.
        QCOMPARE(int(st.st_mode & 07777), 02775);
        QVERIFY(::stat((t + "/shared").constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 01775);
        QVERIFY(::stat((t + "/shared/f").constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0775);
    }

    // A mode that shuts folders is still set on everything below them.
    void shuttingModeReachesEverything()
    {
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t + "/sub"));
        QVERIFY(writeFile(t + "/sub/f", "x"));
        {
            PermissionBitsBind bind;
            // Root normally passes permission checks, so without binding bits the test would
            // succeed whatever order apply works in.
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            // 0644 has no search bit: once a folder has it, its entries can no longer be reached
            // by name, so the contents must be done before the folder.
            QVERIFY(ZModeSetter::apply(QFile::decodeName(t), 644));
        }
        for (const QByteArray &p : {t, t + "/sub", t + "/sub/f"})
            QCOMPARE(modeOf(p), 0644);
        ::chmod(t.constData(), 0755);
        ::chmod((t + "/sub").constData(), 0755);
    }

    // Paths past 4,096 bytes (400 levels of 15-byte names) with far fewer
    // descriptors than levels: every folder gets the mode, one that shuts
    // folders too.
    void anyDepthWithFewDescriptors_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("mode");
        QTest::newRow("755") << 755 << 0755;
        QTest::newRow("644 shuts each folder") << 644 << 0644;
    }
    void anyDepthWithFewDescriptors()
    {
        QFETCH(int, picked);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QByteArray t = QFile::encodeName(dir.path()) + "/top";
        QVERIFY(makeDirs(t));
        // Each level adds 14 characters and a slash, so 400 levels make 6,000 bytes, more than one
        // path may hold in a system call on Linux.
        makeDeep(t, "level-of-15-ch", 400, 0750);
        bool applied = false;
        {
            PermissionBitsBind bind;
            // Only the mode that shuts folders needs binding bits; the 755 row runs for root as
            // well.
            if (mode == 0644 && !bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            // With 100 descriptors for 400 levels, a walk that kept one open for each level would
            // run out.
            DescriptorLimit limit(100);
            applied = ZModeSetter::apply(QFile::decodeName(t), picked);
        }
        QVERIFY(applied);
        QCOMPARE(modeOf(t), mode);
        // The count must equal the levels made, so a walk that stopped part of the way down shows
        // up here.
        QCOMPARE(deepLevels(t, "level-of-15-ch", mode_t(mode), false), 400);
        removeAll(t);
    }
};

QTEST_MAIN(tst_ZModeSetter)
#include "tst_ZModeSetter.moc"
