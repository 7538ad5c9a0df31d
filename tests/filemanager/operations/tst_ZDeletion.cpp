/*
 * Drives deletion in a file panel on real files and checks three things: what the user is asked,
 * what is left on disk, and the state the panel ends in. Most cases follow one order: build files
 * in the source folder, reset the panel so it lists them, place the cursor or check entries, queue
 * dialog answers, then start the deletion. Queuing comes first because the question arises inside
 * the deletion call. One case checks the question's text alone, and another runs deletion against
 * a plain panel object.
 */
#include "DialogScript.h"
#include "OpsFixture.h"
#include "OpsPanel.h"
#include "PlainPanel.h"
#include "ZDeletion.h"

using namespace ops;

class tst_ZDeletion : public QObject
{
    Q_OBJECT
    OpsPanel ops;
    QString src;

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // files left by an earlier one.
    void init()
    {
        src = ops.freshSource();
    }

    // Such a name is asked about as the user can read it and deleted by its
    // exact bytes, a folder with all it holds; its neighbour stays.
    void rawByteNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("folder");
        // Stands for a byte that cannot be decoded: two stray bytes are shown as two of these.
        const QString r(QChar::ReplacementCharacter);
        QTest::newRow("stray bytes") << QByteArray("bad\xff\xfe.txt") << "bad" + r + r + ".txt" << false;
        // 0xC3 opens a two-byte UTF-8 sequence, but "(" cannot continue it, so only the first byte
        // is replaced and the bracket survives.
        QTest::newRow("cut sequence") << QByteArray("\xc3(") << r + "(" << false;
        QTest::newRow("cyrillic") << QByteArray("\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt")
                                  << QString::fromUtf8("файл.txt") << false;
        QTest::newRow("folder") << QByteArray("dir \xfe") << "dir " + r << true;
    }
    void rawByteNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QFETCH(bool, folder);
        // The path is joined as bytes, since passing the name through QString would turn its
        // invalid bytes into replacement characters and name another file.
        const QByteArray at = QFile::encodeName(src) + '/' + name;
        if (folder) {
            // The nested names are undecodable too, so deleting the folder succeeds only if exact
            // bytes are kept at every depth.
            QVERIFY(makeDirs(at + "/in\xff"));
            QVERIFY(writeFile(at + "/in\xff/f\xc3(", "deep"));
        } else {
            QVERIFY(writeFile(at, "x"));
        }
        // The neighbour's name begins with the whole deleted name, which would expose a match by
        // prefix.
        QVERIFY(writeFile(QFile::encodeName(src) + "/" + name + "-not", "stays"));
        ops.reset(src, src);
        QVERIFY(ops.selectBytes(name));
        DialogScript script;
        script.answer("dlg1", Qt::Key_F10);
        ops.panel->slot_rmdir();
        QVERIFY(script.done());
        QCOMPARE(script.names(), QStringList{"dlg1"});
        QCOMPARE(script.seen().first().title, zUtils->msg(folder ? IDS_DELETE_DIR : IDS_DELETE_FILE));
        QCOMPARE(script.seen().first().text, src + "/" + shown + "\n");
        QVERIFY(!exists(at));
        QCOMPARE(readFile(at + "-not"), QByteArray("stays"));
        // Two rows remain: the parent entry and the neighbour.
        QCOMPARE(ops.panel->count(), 2);
    }

    void namesText_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "/d/n0\n";
        QTest::newRow("four") << 4 << "/d/n0\nn1\nn2\nn3\n";
        // Only the first entry carries its folder, at most four are named, and the rest are
        // counted: 5 - 4 = 1 here, 60 - 4 = 56 in the next row.
        QTest::newRow("five") << 5 << QString::fromUtf8("/d/n0\nn1\nn2\nn3\n\n... и ещё 1");
        QTest::newRow("sixty") << 60 << QString::fromUtf8("/d/n0\nn1\nn2\nn3\n\n... и ещё 56");
    }
    void namesText()
    {
        QFETCH(int, entries);
        QFETCH(QString, text);
        QStringList list;
        for (int i = 0; i < entries; ++i)
            list << QString("/d/n%1").arg(i);
        QCOMPARE(ZDeletion::namesText(list), text);
    }

    void questionTitles_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<int>("title");
        QTest::newRow("one file") << QStringList() << "f" << int(IDS_DELETE_FILE);
        QTest::newRow("one folder") << QStringList() << "d" << int(IDS_DELETE_DIR);
        // The cursor is on a folder, yet the file title is expected: checked entries take
        // precedence over the cursor.
        QTest::newRow("one checked file") << QStringList{"f"} << "d" << int(IDS_DELETE_FILE);
        // Only the link goes, as a file would: the folder it leads to stays.
        QTest::newRow("link to a folder") << QStringList() << "link to d" << int(IDS_DELETE_FILE);
        QTest::newRow("checked link to a folder") << QStringList{"link to d"} << "f" << int(IDS_DELETE_FILE);
        QTest::newRow("link to a file") << QStringList() << "link to f" << int(IDS_DELETE_FILE);
        QTest::newRow("several, in display order") << QStringList{"d", "f"} << "d" << int(IDS_DELETE_SELECTED);
    }
    void questionTitles()
    {
        QFETCH(QStringList, checked);
        QFETCH(QString, cursor);
        QFETCH(int, title);
        ops.fx.write("src/f", "f");
        // Hidden names at several levels make sure that deleting the folder does not stop at
        // entries a plain listing leaves out.
        ops.fx.mkdir("src/d/.hidden/sub");
        ops.fx.write("src/d/.hidden/sub/.x", "x");
        // The target is relative, so it resolves against the link's own folder and means src/d.
        QVERIFY(QFile::link("d", src + "/link to d"));
        QVERIFY(QFile::link("f", src + "/link to f"));
        ops.reset(src, src);
        QVERIFY(ops.select(cursor));
        if (!checked.isEmpty())
            ops.multiSelect(checked);
        DialogScript script;
        script.answer("dlg1", Qt::Key_F10);
        ops.panel->slot_rmdir();
        QVERIFY(script.done());
        QCOMPARE(script.seen().first().title, zUtils->msg(MessageId(title)));
        // With nothing checked, the entry under the cursor is the one expected to go.
        const QStringList gone = checked.isEmpty() ? QStringList{cursor} : checked;
        QCOMPARE(script.seen().first().text.section('\n', 0, 0), src + "/" + gone.first());
        for (const QString &g : gone)
            QVERIFY(!ZFileName::exists(src + "/" + g));
        // For the link rows this shows that the target kept its contents.
        if (!gone.contains("d"))
            QCOMPARE(readFile(QFile::encodeName(src) + "/d/.hidden/sub/.x"), QByteArray("x"));
        if (!gone.contains("f"))
            QCOMPARE(readFile(QFile::encodeName(src) + "/f"), QByteArray("f"));
        QVERIFY(!ops.panel->checkedListBox);
    }

    void cursorLandsOnTheNewLastRow()
    {
        for (const char *n : {"a", "b", "c"})
            ops.fx.write(QString("src/") + n, "x");
        ops.reset(src, src);
        QVERIFY(ops.select("c"));
        DialogScript script;
        script.answer("dlg1", Qt::Key_Return);
        ops.panel->removeSelected(true);
        QCOMPARE(PanelFixture::names(*ops.panel), (QStringList{"..", "a", "b"}));
        // Rows count from 0 with ".." first, so "c" was row 3; once it is gone, the cursor must be
        // on row 2, "b".
        QCOMPARE(ops.panel->currentItem(), 2);
    }

    void rejectedInMultiSelect()
    {
        ops.fx.write("src/a", "x");
        ops.reset(src, src);
        ops.multiSelect({"a"});
        DialogScript script;
        script.answer("dlg1", Qt::Key_Escape);
        ops.panel->removeSelected(true);
        QVERIFY(QFile::exists(src + "/a"));
        // Refusing the question keeps the file but still ends multi-select.
        QVERIFY(!ops.panel->checkedListBox);
    }

    void nothingToDelete_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::newRow("parent entry") << false;
        QTest::newRow("nothing checked") << true;
    }
    void nothingToDelete()
    {
        QFETCH(bool, multi);
        ops.fx.write("src/a", "x");
        ops.reset(src, src);
        QVERIFY(ops.select(".."));
        if (multi)
            ops.multiSelect({});
        // No answer is queued, and the empty list of names below confirms that no dialog was
        // opened.
        DialogScript script;
        ops.panel->removeSelected(true);
        QCOMPARE(script.names(), QStringList());
        // With nothing checked, multi-select stays on, unlike after a refused question.
        QCOMPARE(ops.panel->checkedListBox, multi);
        QVERIFY(QFile::exists(src + "/a"));
    }

    // Deletion needs no panel widget: the panel's state, and a panel that
    // hears what changed.
    void overPlainState_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("gone");
        QTest::newRow("entry under the cursor") << QStringList() << QStringList{"d"};
        QTest::newRow("checked entries") << QStringList{"a", "d"} << QStringList{"a", "d"};
    }
    void overPlainState()
    {
        QFETCH(QStringList, checked);
        QFETCH(QStringList, gone);
        ops.fx.write("src/a", "a");
        ops.fx.mkdir("src/d/.hidden");
        ops.fx.write("src/d/.hidden/x", "x");
        ops.fx.write("src/keep", "keep");
        PlainPanel plain(src, src);
        plain.select("d");
        if (!checked.isEmpty())
            plain.check(checked);
        ZDeletion(plain.source, plain).removeSelected(true);
        const MessageId title = checked.isEmpty() ? IDS_DELETE_DIR : IDS_DELETE_SELECTED;
        // The whole log is compared, so a second question or an error message would fail the test.
        QCOMPARE(plain.record.log, QStringList{"ask dlg1 " + zUtils->msg(title)});
        for (const QString &g : gone)
            QVERIFY(!exists(QFile::encodeName(src + "/" + g)));
        QCOMPARE(readFile(QFile::encodeName(src) + "/keep"), QByteArray("keep"));
        QCOMPARE(exists(QFile::encodeName(src) + "/a"), !gone.contains("a"));
        // The order matters: the list is refreshed first, then multi-select is left. Both requests
        // are expected even when nothing was checked.
        QCOMPARE(plain.asked, (QStringList{"list keeping the row " + src, "leave multi-select"}));
    }

    void failureIsTold()
    {
        // With mode 0 the inner folder cannot be read or entered, so its file cannot be removed
        // and "d" cannot be emptied.
        ops.fx.mkdir("src/d/shut");
        ops.fx.write("src/d/shut/f", "keep");
        ::chmod(QFile::encodeName(src + "/d/shut").constData(), 0);
        ops.reset(src, src);
        QVERIFY(ops.select("d"));
        DialogScript script;
        // Two dialogs are expected in turn: the question, then the failure message.
        script.answer("dlg1", Qt::Key_Return).answer("dlgz", Qt::Key_Return);
        {
            PermissionBitsBind bind;
            // Root normally bypasses permission bits, in which case the deletion would succeed and
            // there would be no failure to observe.
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            ops.panel->removeSelected(true);
        }
        QVERIFY(script.done());
        QCOMPARE(script.seen().last().text, zUtils->msg(IDS_UNABLE_DELETE));
        ::chmod(QFile::encodeName(src + "/d/shut").constData(), 0755);
        // Reading the file back works only because the folder's mode was restored just before.
        QCOMPARE(readFile(QFile::encodeName(src) + "/d/shut/f"), QByteArray("keep"));
    }
};

// The generated moc file is included after this because a Q_OBJECT class defined in a .cpp file
// needs its meta-object code in the same translation unit.
QTEST_MAIN(tst_ZDeletion)
#include "tst_ZDeletion.moc"
