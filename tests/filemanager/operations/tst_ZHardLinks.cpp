/*
 * Runs one data-driven test of ZHardLinks on real files in a temporary folder. A source with three
 * names gets its first copy, which is reported with setTop and noteCopied; then the row's change
 * is made to the destination. linkAgain is asked for the second name and later for the third, and
 * the results are judged by inode number, file contents and link count. The order matters: a top
 * must be named and its copy noted before linkAgain can use them.
 */
#include "OpsFixture.h"
#include "ZHardLinks.h"

#include <QTest>

using namespace ops;

namespace {

// Uses lstat, so a symbolic link gives its own inode and not its target's. A path that cannot be
// read gives 0, so two missing paths would compare equal.
ino_t inodeOf(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_ino : ino_t(0);
}

}

// A later name of a file is linked to its first copy only while that copy is
// still where it was made, reached without following a link in the
// destination; otherwise nothing is made, and a new copy takes its place.
class tst_ZHardLinks : public QObject
{
    Q_OBJECT
private slots:
    void linksOnlyTheFirstCopy_data()
    {
        // linked is the result expected for the second name; firstKept tells whether the third
        // name still finds the first copy. They differ only for a taken target name, which fails
        // the link but leaves the copy intact.
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("firstKept");
        QTest::newRow("nothing") << QByteArray("nothing") << true << true;
        QTest::newRow("top named at last") << QByteArray("top named at last") << true << true;
        QTest::newRow("target name taken") << QByteArray("target name taken") << false << true;
        QTest::newRow("copy swapped for a link") << QByteArray("copy swapped for a link") << false << false;
        QTest::newRow("folder swapped for a link") << QByteArray("folder swapped for a link") << false << false;
        QTest::newRow("copy replaced by another file") << QByteArray("copy replaced by another file") << false << false;
        QTest::newRow("copy removed") << QByteArray("copy removed") << false << false;
        QTest::newRow("top gone") << QByteArray("top gone") << false << false;
    }
    void linksOnlyTheFirstCopy()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, linked);
        QFETCH(bool, firstKept);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray dest = root + "/dest";
        const QByteArray sub = "s\nub"; // names are split on slashes only
        QVERIFY(makeDirs(root + "/src") && makeDirs(dest + "/top/" + sub) && makeDirs(root + "/outside/" + sub));
        QVERIFY(writeFile(root + "/src/f", "source"));
        QCOMPARE(::link((root + "/src/f").constData(), (root + "/src/g").constData()), 0);
        QCOMPARE(::link((root + "/src/f").constData(), (root + "/src/h").constData()), 0);
        QVERIFY(writeFile(dest + "/top/" + sub + "/f", "copy"));
        QVERIFY(writeFile(root + "/outside/f", "outside"));
        // The same relative path exists outside, so a lookup that followed the swapped folder
        // would find a real file to link.
        QVERIFY(writeFile(root + "/outside/" + sub + "/f", "outside"));
        struct stat st;
        QVERIFY(::lstat((root + "/src/f").constData(), &st) == 0);
        ZTreeEntry entry;
        entry.relative = sub + "/f";
        // The entry is described from the source, which has three names by now; linkAgain gets
        // this same entry for each later name.
        entry.describe(st);

        ZHardLinks links(dest);
        links.setTop(3, "top");
        links.noteCopied(3, entry, dest + "/top/" + sub + "/f");
        QByteArray top = dest + "/top";
        const ino_t copy = inodeOf(top + '/' + sub + "/f");
        if (change == "top named at last") {
            QCOMPARE(::rename(top.constData(), (dest + "/named").constData()), 0);
            top = dest + "/named";
            // Number 3 stands for the same top as before, so the copy noted under "top" is now
            // looked for under "named".
            links.setTop(3, "named");
        } else if (change == "target name taken") {
            QVERIFY(writeFile(top + "/g", "taken"));
        } else if (change == "copy swapped for a link") {
            QCOMPARE(::unlink((top + '/' + sub + "/f").constData()), 0);
            QCOMPARE(::symlink((root + "/outside/f").constData(), (top + '/' + sub + "/f").constData()), 0);
        } else if (change == "folder swapped for a link") {
            QCOMPARE(::rename((top + '/' + sub).constData(), (top + "/old").constData()), 0);
            QCOMPARE(::symlink((root + "/outside/" + sub).constData(), (top + '/' + sub).constData()), 0);
        } else if (change == "copy replaced by another file") {
            // The other file is made while the copy still exists, so the two cannot share an inode
            // number. Unlinking the copy first could let its number be used again.
            QVERIFY(writeFile(top + "/other", "other"));
            QCOMPARE(::rename((top + "/other").constData(), (top + '/' + sub + "/f").constData()), 0);
        } else if (change == "copy removed") {
            QCOMPARE(::unlink((top + '/' + sub + "/f").constData()), 0);
        } else if (change == "top gone") {
            links.setTop(3, QByteArray());
        }

        QCOMPARE(links.linkAgain(entry, top + "/g"), linked);
        if (linked)
            QCOMPARE(inodeOf(top + "/g"), copy);
        else
            QCOMPARE(readFile(top + "/g"), change == "target name taken" ? QByteArray("taken") : "<missing>");
        // Nothing outside the destination got another name.
        QVERIFY(::lstat((root + "/outside/f").constData(), &st) == 0 && st.st_nlink == 1);
        // A link count of 1 shows that no second name was made for this file, wherever such a name
        // might have been put.
        QVERIFY(::lstat((root + "/outside/" + sub + "/f").constData(), &st) == 0 && st.st_nlink == 1);

        // The third name: linked to the first copy while it holds, else to
        // the copy made in its place.
        if (!firstKept) {
            QVERIFY(writeFile(dest + "/fresh", "fresh"));
            links.setTop(4, "fresh");
            ZTreeEntry single = entry;
            // With an empty relative path the top itself is the file, so the copy is dest/fresh
            // and not something below it.
            single.relative.clear();
            links.noteCopied(4, single, dest + "/fresh");
        }
        QVERIFY(links.linkAgain(entry, dest + "/h"));
        // The successful linkAgain above rules out the case where both sides are 0 because the
        // files are missing.
        QCOMPARE(inodeOf(dest + "/h"), firstKept ? copy : inodeOf(dest + "/fresh"));
    }
};

QTEST_GUILESS_MAIN(tst_ZHardLinks)
#include "tst_ZHardLinks.moc"
