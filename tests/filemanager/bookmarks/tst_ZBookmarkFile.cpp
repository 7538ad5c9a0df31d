/*
 * Runs the bookmark list class against real files in a temporary folder and compares the bytes
 * left on disk. Most tests write a list, make one call and read the file back, checking that lines
 * the call did not name are unchanged. A second path through the same program serves the kill
 * test: started with a flag and a path, it rewrites that list in a loop until the parent kills it.
 * The tests share one folder, so the list and its twin, the same name with an underscore added,
 * are cleared before each run. After a successful edit the twin must be gone.
 */
#include "OddNames.h"
#include "TestFile.h"
#include "ZBookmarkFile.h"
#include "ZFileName.h"
#include "ZFileReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using Bookmarks = QList<ZBookmarkFile::Bookmark>;

namespace {
const char rewriteLoopFlag[] = "--rewrite-loop";

// Puts each bookmark on one line, so that a failed comparison shows name and path together. A path
// may itself hold the separator: "A||B||C" comes out as "A -> B||C".
QStringList names(const Bookmarks &list)
{
    QStringList out;
    for (const auto &b : list)
        out << b.name + QStringLiteral(" -> ") + b.path;
    return out;
}

// A long list that differs between its two states in one name only, so a list
// cut short anywhere is neither of them.
QByteArray bigList(const char *flipName)
{
    QByteArray data;
    for (int i = 0; i < 4000; ++i)
        data += "entry" + QByteArray::number(i) + "||/ezxlocal/some/longer/folder/name/" + QByteArray::number(i) + '\n';
    // The entry that changes stands next to last, so a list cut off before it lacks both names,
    // and one cut after it lacks the last line.
    data += QByteArray(flipName) + "||/mmc/mmca1/flip\n";
    data += "last||/ezxlocal\n";
    return data;
}

// Renames one entry back and forth until an edit fails or the process is killed. Which way to go
// is read from the file on each pass, not remembered, so a new process carries on from whichever
// state the killed one left.
int rewriteLoop(const QString &path)
{
    ZBookmarkFile file(path);
    bool first = true;
    for (;;) {
        const bool flipped = file.contains(QStringLiteral("flip"));
        const QString from = flipped ? QStringLiteral("flip") : QStringLiteral("flop");
        const QString to = flipped ? QStringLiteral("flop") : QStringLiteral("flip");
        // The path stays the same and the edit keeps the line's place, so each result must equal
        // bigList of the other name byte for byte.
        if (!file.edit(from, to, QStringLiteral("/mmc/mmca1/flip")))
            return 1;
        // Reported only after one whole rewrite, so the parent's kill cannot come before the loop
        // is running. Standard output is a pipe here and thus buffered: without the flush the
        // parent would wait in vain.
        if (first) {
            fputs("ready\n", stdout);
            fflush(stdout);
            first = false;
        }
    }
}
}

class tst_ZBookmarkFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString listPath() const { return dir.filePath(QStringLiteral("bookmarks.lst")); }

private slots:
    // Qt Test calls this before each test function and each data row. The twin may be a file or an
    // empty folder, and each needs its own call: rmpath takes only empty folders, QFile::remove
    // only files.
    void init()
    {
        QFile::remove(listPath());
        QDir(dir.path()).rmpath(dir.filePath(QStringLiteral("bookmarks.lst_")));
        QFile::remove(dir.filePath(QStringLiteral("bookmarks.lst_")));
    }

    void listsOnlyBookmarkLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two") << QByteArray("Music||/mmc/mmca1/Music\nPhone||/ezxlocal\n")
                             << QStringList{"Music -> /mmc/mmca1/Music", "Phone -> /ezxlocal"};
        QTest::newRow("first separator splits") << QByteArray("A||B||C\n") << QStringList{"A -> B||C"};
        // Only the last line counts, and it has no line feed: the end of the file ends a line too.
        QTest::newRow("no separator, leading separator, empty line")
            << QByteArray("plain line\n||/orphan\n\nX||/x") << QStringList{"X -> /x"};
        QTest::newRow("utf-8") << QByteArray("\xd0\x9c\xd1\x83\xd0\xb7||/mmc/\xd0\x9c\n")
                               << QStringList{QString::fromUtf8("\xd0\x9c\xd1\x83\xd0\xb7 -> /mmc/\xd0\x9c")};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void listsOnlyBookmarkLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QVERIFY(TestFile::write(listPath(), content));
        // The list starts with an entry in it to show that a successful read replaces the contents
        // and does not add to them.
        Bookmarks list{{QStringLiteral("stale"), QStringLiteral("/x")}};
        QVERIFY(ZBookmarkFile(listPath()).read(&list));
        QCOMPARE(names(list), expected);
    }

    void missingListReadsNothing()
    {
        // A failed read must leave the caller's list as it was, and must not create the file.
        Bookmarks list{{QStringLiteral("kept"), QStringLiteral("/x")}};
        QVERIFY(!ZBookmarkFile(listPath()).read(&list));
        QCOMPARE(list.size(), 1);
        QVERIFY(!QFile::exists(listPath()));
    }

    // An empty old name means add. The content "<missing>" is a marker for a list that does not
    // exist, not text to be written.
    void edit_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("add to missing list") << QByteArray("<missing>") << "" << "Music" << "/mmc/mmca1/Music"
                                             << QByteArray("Music||/mmc/mmca1/Music\n");
        QTest::newRow("add after a last line without line feed")
            << QByteArray("A||/a") << "" << "B" << "/b" << QByteArray("A||/a\nB||/b\n");
        QTest::newRow("add keeps the line that starts with ||")
            << QByteArray("A||/a\n||/orphan\nC||/c\n") << "" << "B" << "/b" << QByteArray("A||/a\n||/orphan\nC||/c\nB||/b\n");
        QTest::newRow("add keeps empty lines and lines without ||")
            << QByteArray("plain\n\nA||/a\n") << "" << "B" << "/b" << QByteArray("plain\n\nA||/a\nB||/b\n");
        QTest::newRow("edit in place keeps the order")
            << QByteArray("A||/a\nB||/b\nC||/c\n") << "B" << "Bee" << "/bee"
            << QByteArray("A||/a\nBee||/bee\nC||/c\n");
        // Both lines named B take the new name and path. The duplicates are neither merged nor
        // dropped.
        QTest::newRow("edit changes every line of the name")
            << QByteArray("B||/1\nA||/a\nB||/2\n") << "B" << "D" << "/d" << QByteArray("D||/d\nA||/a\nD||/d\n");
        // No line is called "Music" exactly, so the edit finds nothing to change and appends a new
        // line instead.
        QTest::newRow("names compare exactly") << QByteArray("music||/m\n") << "Music" << "Music" << "/M"
                                               << QByteArray("music||/m\nMusic||/M\n");
        QTest::newRow("path with || kept whole") << QByteArray("A||B||C\n") << "A" << "A" << "X||Y"
                                                 << QByteArray("A||X||Y\n");
        // The bytes ff fe are not valid UTF-8. A line that is not edited must pass through without
        // being decoded and encoded again with a loss.
        QTest::newRow("foreign bytes kept") << QByteArray("bad\xff\xfe||/x\nA||/a\n") << "A" << "A" << "/b"
                                            << QByteArray("bad\xff\xfe||/x\nA||/b\n");
    }
    void edit()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(QString, newPath);
        QFETCH(QByteArray, after);
        if (before != "<missing>")
            QVERIFY(TestFile::write(listPath(), before));
        QVERIFY(ZBookmarkFile(listPath()).edit(oldName, newName, newPath));
        QCOMPARE(TestFile::read(listPath()), after);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bookmarks.lst_"))));
    }

    // The whole name has to match, so "Aa" stays when "A" goes, as do the lines that are no
    // bookmarks.
    void removeDropsEveryLineOfTheName()
    {
        QVERIFY(TestFile::write(listPath(), "A||/1\nplain\nB||/b\n\nA||/2\n||/orphan\nAa||/3\n"));
        QVERIFY(ZBookmarkFile(listPath()).remove(QStringLiteral("A")));
        QCOMPARE(TestFile::read(listPath()), QByteArray("plain\nB||/b\n\n||/orphan\nAa||/3\n"));
    }

    void contains_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("bookmark") << "Music" << true;
        QTest::newRow("other case") << "music" << false;
        // A line without the separator is no bookmark for read, yet its text counts as a name in
        // use here.
        QTest::newRow("line without ||") << "plain" << true;
        QTest::newRow("empty name matches no line, not even the || line") << "" << false;
        QTest::newRow("unknown") << "Video" << false;
    }
    void contains()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QVERIFY(TestFile::write(listPath(), "Music||/mmc\nplain\n\n||/orphan\n"));
        QCOMPARE(ZBookmarkFile(listPath()).contains(name), expected);
    }

    // Names and paths are the file system's bytes: stored, read back, compared
    // and edited exactly. A line break has no place in a line and is refused by
    // the popup before it gets here.
    void exactBytes_data() { OddNames::addRows(); }
    void exactBytes()
    {
        QFETCH(QByteArray, name);
        if (name.contains('\n'))
            return;
        const QString text = ZFileName::decode(name);
        const QString path = ZFileName::decode("/mmc/mmca1/" + name);
        ZBookmarkFile file(listPath());
        QVERIFY(file.edit(QString(), text, path));
        QCOMPARE(TestFile::read(listPath()), name + "||/mmc/mmca1/" + name + '\n');
        Bookmarks read;
        QVERIFY(file.read(&read));
        QCOMPARE(read.size(), 1);
        QCOMPARE(ZFileName::encode(read.first().name), name);
        QCOMPARE(ZFileName::encode(read.first().path), "/mmc/mmca1/" + name);
        QVERIFY(file.contains(text));
        // The old and new names are equal: only the path changes, and the name must still find its
        // own line.
        QVERIFY(file.edit(text, text, QStringLiteral("/b")));
        QCOMPARE(TestFile::read(listPath()), name + "||/b\n");
        QVERIFY(file.remove(text));
        QCOMPARE(TestFile::read(listPath()), QByteArray());
    }

    // A folder in the list's place cannot be read as a list. contains then answers true for any
    // name, so a caller takes the name as in use, while edit reports failure.
    void unopenableListCountsAsTakenAndIsLeftAlone()
    {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bookmarks.lst")));
        ZBookmarkFile file(listPath());
        QVERIFY(file.contains(QStringLiteral("anything")));
        QVERIFY(!file.edit(QString(), QStringLiteral("A"), QStringLiteral("/a")));
        QVERIFY(QFileInfo(listPath()).isDir());
        // init cannot remove a folder of this name, so it has to go here. rmdir works only on an
        // empty folder, which also shows that nothing was put inside.
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("bookmarks.lst")));
    }

    void failedWriteLeavesTheOldList()
    {
        const QByteArray old("A||/a\nB||/b\n");
        QVERIFY(TestFile::write(listPath(), old));
        // A twin that cannot be replaced: a folder with something in it.
        const QString twin = dir.filePath(QStringLiteral("bookmarks.lst_"));
        QVERIFY(QDir().mkpath(twin + QStringLiteral("/busy")));
        ZBookmarkFile file(listPath());
        QVERIFY(!file.edit(QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("/z")));
        QVERIFY(!file.remove(QStringLiteral("B")));
        QCOMPARE(TestFile::read(listPath()), old);
        // init removes the twin only when it is a file or an empty folder, so this one is cleared
        // with its contents.
        QVERIFY(QDir(twin).removeRecursively());
    }

    void staleTwinIsReplacedAndModeKept()
    {
        QVERIFY(TestFile::write(listPath(), "A||/a\n"));
        QVERIFY(QFile::setPermissions(listPath(), QFile::ReadOwner | QFile::WriteOwner));
        const QString twin = dir.filePath(QStringLiteral("bookmarks.lst_"));
        QVERIFY(TestFile::write(twin, "half a li"));
        // An ordinary user cannot open a read-only twin for writing, so the edit has to replace
        // it. Neither its half line nor its mode may end up in the list.
        QVERIFY(QFile::setPermissions(twin, QFile::ReadOwner));
        QVERIFY(ZBookmarkFile(listPath()).edit(QString(), QStringLiteral("B"), QStringLiteral("/b")));
        QCOMPARE(TestFile::read(listPath()), QByteArray("A||/a\nB||/b\n"));
        QVERIFY(!QFile::exists(twin));
        // Qt reports the rights of the current user beside those of the owner. The test owns the
        // file, so mode 0600 shows as both pairs.
        QCOMPARE(QFile::permissions(listPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // The list holds the user's folders: a new one is the user's alone, under
    // Debian's umask too; a list made wider on purpose keeps its mode.
    void newListIsPrivate()
    {
        // Under this mask a file created with the usual 0666 would get 0644, so 0600 must come
        // from the class itself. The mask belongs to the whole process and is put back before the
        // first check, because a failed check returns at once.
        const mode_t oldMask = ::umask(022);
        const bool added = ZBookmarkFile(listPath()).edit(QString(), QStringLiteral("A"), QStringLiteral("/a"));
        ::umask(oldMask);
        QVERIFY(added);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(listPath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QVERIFY(::chmod(QFile::encodeName(listPath()).constData(), 0640) == 0);
        QVERIFY(ZBookmarkFile(listPath()).edit(QString(), QStringLiteral("B"), QStringLiteral("/b")));
        QCOMPARE(::stat(QFile::encodeName(listPath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // A list larger than any list of bookmarks is not read, so that no part of
    // it is taken for the whole and written back without the rest.
    void oversizedListIsLeftAlone()
    {
        QByteArray old("A||/a\n");
        // Stops at the first size above the limit, so the list is too large by one line at most.
        while (old.size() <= ZFileReader::SettingsLimit)
            old += "entry||/ezxlocal/some/longer/folder/name/for/many/lines\n";
        QVERIFY(TestFile::write(listPath(), old));
        ZBookmarkFile file(listPath());
        Bookmarks list;
        QVERIFY(!file.read(&list));
        QVERIFY(file.contains(QStringLiteral("new")));
        QVERIFY(!file.edit(QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("/z")));
        QVERIFY(!file.remove(QStringLiteral("A")));
        QCOMPARE(TestFile::read(listPath()), old);
    }

    // A rewriter killed with SIGKILL at any moment leaves one of the two whole lists.
    void killDuringRewriteLeavesAWholeList()
    {
        // The two lists have the same length and differ in one letter, so the comparison has to be
        // of contents, not of sizes.
        const QByteArray flip = bigList("flip");
        const QByteArray flop = bigList("flop");
        QVERIFY(TestFile::write(listPath(), flip));
        int sawFlop = 0;
        for (int round = 0; round < 12; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(rewriteLoopFlag), listPath()});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(10000), "the rewriter did not start rewriting");
            // The upper bound is exclusive: the kill comes 1 to 39 ms after the first rewrite was
            // reported, at another point of the loop each round.
            QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
            child.kill();
            QVERIFY(child.waitForFinished());
            // A crash exit shows that the kill ended the loop. Had an edit failed, the child would
            // have returned 1 and ended normally.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const QByteArray now = TestFile::read(listPath());
            QVERIFY2(now == flip || now == flop, qPrintable(QStringLiteral("round %1: a list of %2 bytes is neither state")
                                                             .arg(round).arg(now.size())));
            // Only counted for the message below: which state a kill leaves depends on timing, so
            // no number can be required.
            sawFlop += now == flop;
            Bookmarks list;
            QVERIFY(ZBookmarkFile(listPath()).read(&list));
            // 4000 numbered entries, the one that changes and the last one.
            QCOMPARE(list.size(), 4002);
        }
        qInfo("killed 12 rewriters; %d left the second state", sawFlop);
        // The next rewrite works whatever twin the killed ones left behind.
        QVERIFY(ZBookmarkFile(listPath()).remove(QStringLiteral("last")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bookmarks.lst_"))));
    }
};

int main(int argc, char **argv)
{
    // Checked before Qt Test sees the arguments, since it would take the flag for an option of its
    // own. The child needs no application object.
    if (argc == 3 && qstrcmp(argv[1], rewriteLoopFlag) == 0)
        return rewriteLoop(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    tst_ZBookmarkFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ZBookmarkFile.moc"
