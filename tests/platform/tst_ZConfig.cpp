/*
 * Checks the reading and writing of settings files made of groups and "key = value" lines. Tests
 * write exact bytes, work on them through a ZConfig and compare the file byte for byte afterwards.
 * Changes are held in memory and reach the disk on flush() or when the object is destroyed, so
 * many tests put it in an inner scope and read the file after it. The later tests cover files that
 * cannot be read or replaced, where writeEntry() may succeed but flush() must report failure and
 * the old file must stay. Large and random files come last.
 */
#include "PermissionBitsBind.h"
#include "TestFile.h"
#include "Watchdog.h"
#include "ZConfig.h"
#include "ZFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_ZConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each call uses the same name, so the previous file is gone once a new one is made. It is
    // removed first because some tests leave it with other permissions, which would hinder the
    // write or carry over. A failure ends the program, since QVERIFY cannot be used in a function
    // that returns a value.
    QString file(const QByteArray &contents)
    {
        const QString path = m_dir.filePath(QStringLiteral("test.cfg"));
        QFile::remove(path);
        if (!TestFile::write(path, contents))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void readEntry_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray simple = "[G]\nK = V\n";
        QTest::newRow("plain") << simple << "G" << "K" << "V";
        // DEF is the default handed to readEntry(), so a row expecting it says that no entry was
        // found. A key with an empty value is found and gives an empty text instead.
        QTest::newRow("missing key") << simple << "G" << "X" << "DEF";
        QTest::newRow("missing group") << simple << "H" << "K" << "DEF";
        QTest::newRow("case-sensitive key") << simple << "G" << "k" << "DEF";
        QTest::newRow("no spaces") << QByteArray("[G]\nK=V\n") << "G" << "K" << "V";
        QTest::newRow("blanks around key and before value") << QByteArray("[ G ]\n\t K \t=\t V W\n") << "G" << "K" << "V W";
        // Blanks after the = are skipped, but those at the end belong to the value. The CR is part
        // of the line end and goes with it.
        QTest::newRow("trailing blanks kept") << QByteArray("[G]\nK = Type: \t\r\n") << "G" << "K" << "Type: \t";
        // The first = on the line separates key and value; later ones are plain text.
        QTest::newRow("= in value") << QByteArray("[G]\nK = a=b = c\n") << "G" << "K" << "a=b = c";
        QTest::newRow("empty value") << QByteArray("[G]\nK =\n") << "G" << "K" << "";
        QTest::newRow("blank key ignored") << QByteArray("[G]\n = V\nK = W\n") << "G" << "" << "DEF";
        QTest::newRow("duplicate: first wins") << QByteArray("[G]\nK = 1\nK = 2\n") << "G" << "K" << "1";
        // Both parts of a repeated group count as one, so C is found although H lies between.
        QTest::newRow("group split in two") << QByteArray("[G]\nA = 1\n[H]\nB = 2\n[G]\nC = 3\n") << "G" << "C" << "3";
        QTest::newRow("CRLF") << QByteArray("[G]\r\nK = V\r\n") << "G" << "K" << "V";
        // Without skipping the mark, the first line would not begin with a bracket and the group
        // would be lost.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[G]\nK = V\n") << "G" << "K" << "V";
        // The lookup uses the key the line would have if it were wrongly taken for an entry.
        QTest::newRow("comment #") << QByteArray("[G]\n# K = V\n") << "G" << "# K" << "DEF";
        QTest::newRow("comment ;") << QByteArray("[G]\n;K = V\n") << "G" << ";K" << "DEF";
        // The empty group name stands for the lines above the first header.
        QTest::newRow("before any group") << QByteArray("K = V\n[G]\n") << "" << "K" << "V";
        QTest::newRow("no final newline") << QByteArray("[G]\nK = V") << "G" << "K" << "V";
        QTest::newRow("UTF-8") << QByteArray("[Strings]\nIDS_EXIT = Выход\n") << "Strings" << "IDS_EXIT"
                               << QString::fromUtf8("Выход");
        QTest::newRow("line without =") << QByteArray("[G]\nK\nK2 = 2\n") << "G" << "K" << "DEF";
    }
    void readEntry()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ZConfig cfg(file(contents));
        QCOMPARE(cfg.readEntry(group, key, QStringLiteral("DEF")), expected);
    }

    void readNumEntry_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("42") << 42;
        // The blanks at the end reach the number parser, because the text reading keeps them.
        QTest::newRow("negative, blanks") << QByteArray("  -7  ") << -7;
        QTest::newRow("plus sign") << QByteArray("+3") << 3;
        // Read as decimal; a parser that took the leading zero for octal would give 8.
        QTest::newRow("leading zeros") << QByteArray("010") << 10;
        QTest::newRow("empty") << QByteArray("") << 99;
        QTest::newRow("trailing junk") << QByteArray("12abc") << 99;
        QTest::newRow("hex") << QByteArray("0x10") << 99;
        QTest::newRow("fraction") << QByteArray("1.5") << 99;
        // The value does not fit an int and gives the default, not a wrapped number.
        QTest::newRow("too large") << QByteArray("99999999999") << 99;
        QTest::newRow("word") << QByteArray("yes") << 99;
    }
    void readNumEntry()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        ZConfig cfg(file("[G]\nN = " + value + "\n"));
        QCOMPARE(cfg.readNumEntry(QStringLiteral("G"), QStringLiteral("N"), 99), expected);
        // An absent key gives the default just as an unreadable number does.
        QCOMPARE(cfg.readNumEntry(QStringLiteral("G"), QStringLiteral("Missing"), 99), 99);
    }

    void missingFileReadsEmptyAndIsCreated()
    {
        const QString path = m_dir.filePath(QStringLiteral("sub-missing.cfg"));
        {
            // Nothing calls flush() here: the file appears when the object goes out of scope.
            ZConfig cfg(path, true);
            QCOMPARE(cfg.readEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
            QVERIFY(cfg.getGroupEntriesKeyList(QStringLiteral("G")).isEmpty());
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), 5));
        }
        // In a new file the group comes first, with no blank line in front.
        QCOMPARE(TestFile::read(path), QByteArray("[G]\nK = 5\n"));
    }

    // Writing changes the values it sets and nothing else, byte for byte.
    void writeKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The indentation, the tab and the two blanks before the value stay, while the blanks
        // after "old" are part of the old value and go with it. The missing group is added at the
        // end after a blank line.
        QTest::newRow("replace, keep layout")
            << QByteArray("# top\n[General]\nHoldTime=500\n  Mine\t=  old  \n; note\nUnknown = x\n\n[Other]\nK = V\n")
            << QByteArray("# top\n[General]\nHoldTime=500\n  Mine\t=  new\n; note\nUnknown = x\n\n[Other]\nK = V\n"
                          "\n[Panel1]\nLastPath = /a b/c\n");
        // The new key goes after A = 1 and before the blank line, so the gap between the groups is
        // kept.
        QTest::newRow("new key after last entry of group")
            << QByteArray("[General]\nA = 1\n\n[Panel1]\nB = 2\n")
            << QByteArray("[General]\nA = 1\nMine = new\n\n[Panel1]\nB = 2\nLastPath = /a b/c\n");
        // Added lines take the line end of the file, CRLF here, for the blank line and the header
        // too.
        QTest::newRow("CRLF file")
            << QByteArray("[General]\r\nMine = old\r\n")
            << QByteArray("[General]\r\nMine = new\r\n\r\n[Panel1]\r\nLastPath = /a b/c\r\n");
        // The file ended without a newline, so the result does too, though lines were added.
        QTest::newRow("byte-order mark, no final newline")
            << QByteArray("\xEF\xBB\xBF[General]\nMine = old")
            << QByteArray("\xEF\xBB\xBF[General]\nMine = new\n\n[Panel1]\nLastPath = /a b/c");
        // Reading takes the first of two equal keys, so the first must be the one written;
        // otherwise the new value would not be read back.
        QTest::newRow("duplicate: first written, second kept")
            << QByteArray("[General]\nMine = 1\nMine = 2\n[Panel1]\nLastPath=\n")
            << QByteArray("[General]\nMine = new\nMine = 2\n[Panel1]\nLastPath=/a b/c\n");
    }
    void writeKeepsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = file(before);
        {
            ZConfig cfg(path);
            QVERIFY(cfg.writeEntry(QStringLiteral("General"), QStringLiteral("Mine"), QStringLiteral("new")));
            QVERIFY(cfg.writeEntry(QStringLiteral("Panel1"), QStringLiteral("LastPath"), QStringLiteral("/a b/c")));
            // The new value is visible at once, before anything is on disk.
            QCOMPARE(cfg.readEntry(QStringLiteral("General"), QStringLiteral("Mine")), QStringLiteral("new"));
        }
        QCOMPARE(TestFile::read(path), after);
        // A second object parses the written file afresh, which shows that the layout can be read
        // back.
        ZConfig again(path);
        QCOMPARE(again.readEntry(QStringLiteral("Panel1"), QStringLiteral("LastPath")), QStringLiteral("/a b/c"));
    }

    void entriesBeforeAnyGroup()
    {
        // The byte-order mark has to stay the very first bytes, so a line added at the top goes
        // behind it and before the first header.
        const QString path = file("\xEF\xBB\xBF[G]\nK = V\n");
        {
            ZConfig cfg(path);
            QVERIFY(cfg.writeEntry(QString(), QStringLiteral("Top"), QStringLiteral("1")));
        }
        QCOMPARE(TestFile::read(path), QByteArray("\xEF\xBB\xBFTop = 1\n[G]\nK = V\n"));
        QCOMPARE(ZConfig(path).readEntry(QString(), QStringLiteral("Top")), QStringLiteral("1"));
    }

    // A settings file kept elsewhere through a symbolic link stays a link.
    void writesThroughSymbolicLink()
    {
        const QString target = m_dir.filePath(QStringLiteral("real.cfg"));
        const QString link = m_dir.filePath(QStringLiteral("link.cfg"));
        QVERIFY(TestFile::write(target, "[G]\nK = 1\n"));
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
        {
            ZConfig cfg(link);
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), 2));
        }
        // Renaming a new file onto the link's own name would have put a plain file there and left
        // the target with the old value.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(TestFile::read(target), QByteArray("[G]\nK = 2\n"));
    }

    void unchangedValueLeavesFileAlone()
    {
        const QByteArray before("[G]\nK=V\n");
        const QString path = file(before);
        ZConfig cfg(path);
        // Setting the value already there is a success but leaves nothing to write.
        QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("V")));
        // With the file deleted, a needless write would show, because it would create the file
        // again.
        QFile::remove(path);
        QVERIFY(cfg.flush());
        QVERIFY(!QFile::exists(path));
    }

    void refusedWrites_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Written as it is, this value would become three lines, with a header and an entry of its
        // own.
        QTest::newRow("newline in value") << "G" << "K" << "a\n[G]\nK = evil";
        QTest::newRow("CR in value") << "G" << "K" << "a\rb";
        // The line "K=x = v" would be read back as key K with value "x = v".
        QTest::newRow("= in key") << "G" << "K=x" << "v";
        QTest::newRow("empty key") << "G" << "" << "v";
        // The line would be read back as a comment and the value lost.
        QTest::newRow("comment key") << "G" << "#K" << "v";
        QTest::newRow("group key") << "G" << "[K]" << "v";
        QTest::newRow("newline in group") << "G\n[H]" << "K" << "v";
    }
    void refusedWrites()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const QByteArray before("[G]\nK = old\n");
        const QString path = file(before);
        {
            ZConfig cfg(path);
            // A refused entry must change neither the file nor the value in memory, which the next
            // check reads.
            QVERIFY(!cfg.writeEntry(group, key, text));
            QCOMPARE(cfg.readEntry(QStringLiteral("G"), QStringLiteral("K")), QStringLiteral("old"));
        }
        QCOMPARE(TestFile::read(path), before);
    }

    void groupEntriesInAscendingKeyOrder()
    {
        ZConfig cfg(file("[small]\ntxt = t.png\n[other]\nzz = no\n[small]\nJPG = j.png\nb = 1\nb = 2\n"
                         "mp3 = m.png\n"));
        const QMap<QString, QString> map = cfg.getGroupEntriesKeyList(QStringLiteral("small"));
        // The order is by character code, so capitals come before small letters. The list joins
        // both parts of the group and leaves out zz from the other one.
        QCOMPARE(map.keys(), QStringList({"JPG", "b", "mp3", "txt"}));
        QCOMPARE(map.value(QStringLiteral("b")), QStringLiteral("1"));
        QCOMPARE(map.value(QStringLiteral("txt")), QStringLiteral("t.png"));
    }

    // The launcher decodes values itself: it must get the file's bytes back.
    void byteCharsModeGivesFileBytes()
    {
        const QString text = QString::fromUtf8("Файлы ü");
        const QString path = file("[LIST1]\nOption1 = " + text.toUtf8() + "\n");
        ZConfig bytes(path, false, ZConfig::ByteChars);
        const QString raw = bytes.readEntry(QStringLiteral("LIST1"), QStringLiteral("Option1"));
        // In this mode each byte becomes one character of the same code, so toLatin1() returns the
        // bytes unchanged. The ü, bytes C3 BC in UTF-8, arrives as two characters.
        QCOMPARE(raw.toLatin1(), text.toUtf8());
        QCOMPARE(QString::fromUtf8(raw.toLatin1()), text);
        ZConfig decoded(path);
        QCOMPARE(decoded.readEntry(QStringLiteral("LIST1"), QStringLiteral("Option1")), text);
    }

    void keepsFilePermissions()
    {
        const QString path = file("[G]\nK = 1\n");
        const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, perms));
        {
            ZConfig cfg(path);
            cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), 2);
        }
        QCOMPARE(TestFile::read(path), QByteArray("[G]\nK = 2\n"));
        // Qt reports the owner's rights twice, as owner and as user bits. The mask drops the owner
        // set, so the comparison names the user flags; together they mean mode 0640.
        QCOMPARE(QFile::permissions(path) & 0x0fff, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }

    // A write that fails half-way (here: the process may not write files that
    // big) leaves the old file whole and no temporary file behind.
    void failedWriteKeepsOldFile()
    {
        // A folder of its own lets the test list every file left after the failure.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.cfg"));
        const QByteArray before("[G]\nK = old\n");
        QVERIFY(TestFile::write(path, before));

        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        small.rlim_cur = 4096;
        // By default this signal ends the process; when it is ignored, the write beyond the limit
        // fails with an error instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool flushed = true;
        {
            ZConfig cfg(path);
            // The value of 10,000 characters cannot fit into the 4096 bytes allowed. The object is
            // also destroyed under the limit, so a write at that point would fail as well.
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), QString(10000, QLatin1Char('x'))));
            flushed = cfg.flush();
        }
        // Put back before the checks, because a failing check returns at once and would leave the
        // limit to the tests after it.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!flushed);
        QCOMPARE(TestFile::read(path), before);
        // Hidden files are listed too, as a temporary file may begin with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"s.cfg"}));
    }

    void readOnlyFolderKeepsOldFile()
    {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; failedWriteKeepsOldFile covers the failure");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.cfg"));
        const QByteArray before("[G]\nK = old\n");
        QVERIFY(TestFile::write(path, before));
        // Without write permission on the folder no new file can be made in it, so a replacement
        // cannot even begin.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        bool flushed = true;
        {
            ZConfig cfg(path);
            cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("new"));
            flushed = cfg.flush();
        }
        // The folder must be writable again before it is removed, and before a failing check can
        // leave the test.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!flushed);
        QCOMPARE(TestFile::read(path), before);
    }

    void unreadableFileIsNeverOverwritten()
    {
        if (geteuid() == 0)
            QSKIP("root reads every file; needs an ordinary user");
        const QByteArray before("[G]\nK = secret\n");
        const QString path = file(before);
        // The file can be written but not read. Taking it for an empty one would replace its
        // contents with the single new entry.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        {
            ZConfig cfg(path);
            QCOMPARE(cfg.readEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
            cfg.writeEntry(QStringLiteral("G"), QStringLiteral("X"), 1);
            QVERIFY(!cfg.flush());
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(TestFile::read(path), before);
    }

    // Whatever is put at the name of a settings file, the program starts: a FIFO
    // reads as an empty file at once and stays what it was.
    void fifoReadsEmptyAndStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Selvant.cfg"));
        // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
        // does here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        {
            // Declared before the ZConfig, so it is destroyed after it and also covers the work of
            // that destructor.
            Watchdog watchdog("reading a FIFO settings file");
            ZConfig cfg(path);
            QCOMPARE(cfg.readEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), 1));
            QVERIFY(!cfg.flush());
        }
        struct stat st;
        // Uses lstat, which looks at the entry without opening it, to see that no plain file has
        // taken its place.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    // A file larger than any settings file is not read, so it cannot be taken
    // for a short one and written back without its tail.
    void oversizedFileIsNeitherReadNorReplaced()
    {
        QByteArray before("[G]\nK = V\n# ");
        // The head has 12 bytes; the filler and the final newline bring the total to exactly one
        // byte above the limit.
        before += QByteArray(ZFileReader::SettingsLimit + 1 - before.size() - 1, 'x') + '\n';
        QCOMPARE(before.size(), ZFileReader::SettingsLimit + 1);
        const QString path = file(before);
        {
            ZConfig cfg(path);
            QCOMPARE(cfg.readEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), 1));
            QVERIFY(!cfg.flush());
        }
        QCOMPARE(TestFile::read(path), before);
        // Taking off the last x and the newline and adding the newline again makes the file one
        // byte shorter. It is then exactly at the limit and must be read.
        before.chop(2);
        before += '\n';
        ZConfig fits(file(before));
        QCOMPARE(fits.readEntry(QStringLiteral("G"), QStringLiteral("K")), QStringLiteral("V"));
    }

    // The folder's write permission would let rename(2) put a new file in the
    // place of one the user made read-only.
    void readOnlyFileIsNotReplaced()
    {
        PermissionBitsBind bind;
        if (!bind.binding())
            QSKIP("permission bits do not bind for this user");
        const QByteArray before("[G]\nK = old\n");
        const QString path = file(before);
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        bool flushed = true;
        {
            ZConfig cfg(path);
            QCOMPARE(cfg.readEntry(QStringLiteral("G"), QStringLiteral("K")), QStringLiteral("old"));
            // The change is accepted in memory; the refusal comes with flush().
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("new")));
            flushed = cfg.flush();
        }
        QVERIFY(!flushed);
        QCOMPARE(TestFile::read(path), before);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The permissions must be as they were too: 0444 is read for owner, group and others.
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
    }

    // A new settings file holds the user's folders: it is the user's alone.
    void newFileIsPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.cfg"));
        // With this mask a file created in the usual way would get 0644, so 0600 shows that the
        // mode is chosen on purpose. The object is destroyed, and the file written, before the old
        // mask returns.
        const mode_t oldMask = ::umask(022);
        {
            ZConfig cfg(path);
            QVERIFY(cfg.writeEntry(QStringLiteral("G"), QStringLiteral("K"), 1));
        }
        ::umask(oldMask);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // Every write costs the same however large the file: 300,000 writes into a
    // file of 100,000 groups (a read of the whole file per write would take
    // hours) give exactly the file they describe.
    void manyWritesToALargeFile()
    {
        constexpr int count = 100000;
        QByteArray before;
        QByteArray after;
        QByteArray newGroups;
        for (int i = 0; i < count; ++i) {
            const QByteArray n = QByteArray::number(i);
            before += "[G" + n + "]\nK = " + n + "\n";
            // For i = 5 the group G5 starts with K = 5 and must end with K = 6, followed by New =
            // 5.
            after += "[G" + n + "]\nK = " + QByteArray::number(i + 1) + "\nNew = " + n + "\n";
            // The H groups are collected apart because they all come after the last G group, in
            // the order written and each after a blank line.
            newGroups += "\n[H" + n + "]\nK = " + n + "\n";
        }
        const QString path = file(before);
        {
            Watchdog watchdog("300,000 writes into a large file", std::chrono::seconds(200));
            ZConfig cfg(path);
            for (int i = 0; i < count; ++i) {
                const QString g = QStringLiteral("G%1").arg(i);
                QVERIFY(cfg.writeEntry(g, QStringLiteral("K"), i + 1));
                QVERIFY(cfg.writeEntry(g, QStringLiteral("New"), i));
                QVERIFY(cfg.writeEntry(QStringLiteral("H%1").arg(i), QStringLiteral("K"), i));
            }
            // Read before the flush, so it finds an entry that was just added in memory.
            QCOMPARE(cfg.readNumEntry(QStringLiteral("G7"), QStringLiteral("New"), -1), 7);
            QVERIFY(cfg.flush());
        }
        QCOMPARE(TestFile::read(path), after + newGroups);
    }

    void randomBytesDoNotCrash()
    {
        // The fixed seed gives the same files on each run, so a failure can be repeated.
        QRandomGenerator rng(20091231);
        for (int round = 0; round < 50; ++round) {
            QByteArray junk(int(rng.bounded(1, 4000)), Qt::Uninitialized);
            for (char &c : junk)
                c = char(rng.bounded(256));
            // Sprinkle syntax so that groups and entries do appear.
            for (int i = 0; i < 20; ++i)
                junk.insert(int(rng.bounded(junk.size())), "\n[]=#;\r"[rng.bounded(7)]);
            const QString path = file(junk);
            {
                ZConfig cfg(path);
                // The results of these three calls do not matter; they must merely return on any
                // input.
                cfg.readEntry(QString(), QStringLiteral("x"));
                cfg.readNumEntry(QString(), QStringLiteral("x"));
                cfg.getGroupEntriesKeyList(QString());
                QVERIFY(cfg.writeEntry(QStringLiteral("Fresh group"), QStringLiteral("Key"), QStringLiteral("v")));
            }
            const QByteArray after = TestFile::read(path);
            // The group is new to the file, so it is added at the end and none of the random bytes
            // may change.
            QVERIFY2(after.startsWith(junk), "the original bytes must stay in front");
            QCOMPARE(ZConfig(path).readEntry(QStringLiteral("Fresh group"), QStringLiteral("Key")), QStringLiteral("v"));
        }
    }
};

// The tests need neither an event loop nor a window, so no application object is made.
QTEST_APPLESS_MAIN(tst_ZConfig)
#include "tst_ZConfig.moc"
