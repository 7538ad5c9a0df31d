/*
 * Drives copy, move and copy under a new name on real trees and compares the disk, the dialogs and
 * the panel's state afterwards. The slots ask a question before they hand over to the run, while
 * CopyMove() starts the run at once; tests of the run itself use the latter. Each test writes its
 * files, calls ops.reset() so that the panel lists them, selects or checks entries, registers its
 * dialog answers and then starts the command, which returns after its dialogs have closed. The
 * tests over PlainPanel do the same with recorded answers in place of widgets.
 */
#include "DialogScript.h"
#include "OpsFixture.h"
#include "OpsPanel.h"
#include "PlainPanel.h"
#include "SuitePaths.h"
#include "ZCopyMove.h"
#include "ZDeletion.h"
#include "ZProgressDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>


using namespace ops;

namespace {
// Whether a question reads before, the path (whole or cut, isShownAs) and "?".
bool asksAbout(const QString &text, const QString &before, const QString &path)
{
    // The two outer checks come first, so what is handed to isShownAs() is just the path: "Copy 1
    // file to /a/b?" with before "Copy 1 file to " leaves "/a/b".
    return text.startsWith(before) && text.endsWith(QLatin1Char('?'))
        && isShownAs(text.mid(before.size()).chopped(1), path);
}
}

// The fixture and the panel live as long as this object and are shared by its test functions, so
// init() has to bring the folders back to a known state.
class tst_ZCopyMove : public QObject
{
    Q_OBJECT
    OpsPanel ops;
    // Native paths of the two folders as strings. dst normally lies beside src in the fixture's
    // folder, but destinationElsewhere() points it into a mounted file system for the rest of that
    // test.
    QString src, dst;
    // Null unless the running test asked for a second file system. Destroying the object unmounts
    // it.
    std::unique_ptr<SmallFileSystem> otherFs;

    // A move within one file system renames; the copy half of a move needs
    // the destination on another one.
    bool destinationElsewhere()
    {
        otherFs = std::make_unique<SmallFileSystem>("64m");
        // Without root the mount does not happen. dst is then still the folder made by init(), on
        // the same file system as src, so callers must skip instead of going on.
        if (!otherFs->mounted())
            return false;
        dst = QFile::decodeName(otherFs->path()) + "/dst";
        return QDir().mkpath(dst);
    }

private slots:
    void init()
    {
        // Unmounts what the last test may have mounted; dst, which may still point into it, is set
        // anew below.
        otherFs.reset();
        src = ops.freshSource();
        // freshSource() empties just "src", so the destination is cleared here. It goes through
        // removeAll() because names that are not valid UTF-8 may be left in it.
        removeAll(QFile::encodeName(ops.fx.path("dst")));
        dst = ops.fx.mkdir("dst");
    }

    // An entry of the panel whose name is not valid UTF-8 goes to the other
    // panel with its exact name and contents, a folder with all it holds.
    void rawByteNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("move");
        // The third name is valid UTF-8 outside ASCII, the other three are not valid. In "\xc3(" a
        // lead byte is followed by a character that cannot continue it.
        const QList<QByteArray> names = {"bad\xff\xfe.txt", "\xc3(", "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt",
                                         "dir \xfe\xc3("};
        for (const QByteArray &name : names) {
            // The name itself decides the kind: one that starts with "dir" becomes a folder with
            // contents, the rest become files. With copy and move that makes eight rows.
            const bool folder = name.startsWith("dir");
            for (const bool move : {false, true})
                QTest::addRow("%s %s", move ? "move" : "copy", name.toHex().constData()) << name << folder << move;
        }
    }
    void rawByteNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(bool, move);
        const QByteArray from = QFile::encodeName(src);
        const QByteArray to = QFile::encodeName(dst);
        if (folder) {
            QVERIFY(makeDirs(from + '/' + name + "/in\xff"));
            QVERIFY(writeFile(from + '/' + name + "/in\xff/f\xc3(", "deep " + name));
            QVERIFY(writeFile(from + '/' + name + "/top\xfe", "top"));
        } else {
            QVERIFY(writeFile(from + '/' + name, "contents of " + name));
        }
        // An entry that is not selected. It must not appear in the destination and must survive a
        // move.
        QVERIFY(writeFile(from + "/other", "other"));
        // Taken before the command, as both expected states below are worked out from it.
        const Snapshot before = snapshot(from);
        ops.reset(src, dst);
        QVERIFY(ops.selectBytes(name));
        DialogScript script;
        script.answer("dlgw", Qt::Key_F10);
        move ? ops.panel->slot_move() : ops.panel->slot_copy();
        QVERIFY(script.done());
        // The question comes first, then the progress box. A third name would mean an unexpected
        // notice.
        QCOMPARE(script.names(), (QStringList{"dlgw", "zpd"}));
        Snapshot expected;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Keeps the root folder, whose key is empty, and the selected entry with whatever lies
            // below it. "other" begins with none of the names, so a plain prefix test is enough
            // here.
            if (it.key().isEmpty() || it.key().startsWith(name))
                expected.insert(it.key(), it.value());
        }
        QCOMPARE(snapshot(to), expected);
        Snapshot left = before;
        // For a copy the condition is false at once and the source must equal its first snapshot.
        // For a move the transferred entries are taken out, except the root, since the source
        // folder itself stays.
        for (auto it = expected.cbegin(); move && it != expected.cend(); ++it) {
            if (!it.key().isEmpty())
                left.remove(it.key());
        }
        QCOMPARE(snapshot(from), left);
    }

    void copyAfterTheQuestion()
    {
        ops.fx.write("src/f", "contents");
        ops.reset(src, dst);
        QVERIFY(ops.select("f"));
        DialogScript script;
        script.answer("dlgw", Qt::Key_F10);
        ops.panel->slot_copy();
        QVERIFY(script.done());
        QCOMPARE(script.names(), (QStringList{"dlgw", "zpd"}));
        QCOMPARE(script.seen().at(0).title, QString("Orvane"));
        // "contents" has eight bytes, hence the 8 in the question.
        QVERIFY2(asksAbout(script.seen().at(0).text, QString::fromUtf8("Копировать 1 файл (8 Б) в "), dst),
                 qPrintable(script.seen().at(0).text));
        QCOMPARE(script.seen().at(1).title, zUtils->msg(IDS_COPYING));
        QCOMPARE(readFile(QFile::encodeName(dst) + "/f"), QByteArray("contents"));
        // The command has returned, so neither the question nor the progress box may still be
        // open.
        QVERIFY(!KeyDriver::topDialog());
    }

    // Escape at the question of a move must leave both sides alone: no file in the destination and
    // the source file still there.
    void noCopyWhenRejected()
    {
        ops.fx.write("src/f", "contents");
        ops.reset(src, dst);
        QVERIFY(ops.select("f"));
        DialogScript script;
        script.answer("dlgw", Qt::Key_Escape);
        ops.panel->slot_move();
        QVERIFY2(asksAbout(script.seen().at(0).text, QString::fromUtf8("Переместить 1 файл (8 Б) в "), dst),
                 qPrintable(script.seen().at(0).text));
        QVERIFY(!QFile::exists(dst + "/f"));
        QVERIFY(QFile::exists(src + "/f"));
    }

    // The question says how many entries go where, and how many bytes when
    // all are files; a folder counts as one entry, its contents not walked.
    void questionSaysHowMuchAndWhere_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("entries"); // a trailing "/" makes a folder
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("amount");
        const QStringList sixty = [] {
            QStringList l;
            for (int i = 0; i < 60; ++i)
                l << QStringLiteral("photo %1.jpg").arg(i);
            return l;
        }();
        QTest::newRow("one file") << QString() << QStringList{"a"} << false << QString::fromUtf8("1 файл (1,0 КБ)");
        // 60 × 1024 bytes are 60.0 KB. The Russian text writes the fraction with a comma, the
        // English one with a point.
        QTest::newRow("sixty files") << QString() << sixty << false << QString::fromUtf8("60 файлов (60,0 КБ)");
        QTest::newRow("two files, en") << "English.lng" << QStringList{"a", "b"} << false << "2 files (2.0 KB)";
        QTest::newRow("move, en") << "English.lng" << QStringList{"a"} << true << "1 file (1.0 KB)";
        QTest::newRow("three folders") << QString() << QStringList{"d1/", "d2/", "d3/"} << false
                                       << QString::fromUtf8("3 каталога");
        QTest::newRow("one folder, en") << "English.lng" << QStringList{"d1/"} << false << "1 folder";
        // As soon as a folder is among the entries the byte count is dropped and the noun covers
        // both kinds.
        QTest::newRow("mixed") << QString() << QStringList{"a", "d1/"} << true << QString::fromUtf8("2 объекта");
        QTest::newRow("mixed, en") << "English.lng" << QStringList{"a", "b", "d1/"} << false << "3 items";
    }
    void questionSaysHowMuchAndWhere()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, entries);
        QFETCH(bool, move);
        QFETCH(QString, amount);
        for (const QString &e : entries) {
            if (e.endsWith('/')) {
                // The folder holds a subfolder and a 5000-byte file, neither of which may show up
                // in the amount: "d1/" still counts as one folder.
                ops.fx.mkdir("src/" + e + "inner/deeper");
                ops.fx.write("src/" + e + "inner/f", QByteArray(5000, 'x'));
            } else {
                ops.fx.write("src/" + e, QByteArray(1024, 'x'));
            }
        }
        ops.reset(src, dst);
        // Rows without a language file expect Russian texts. The others load theirs after reset(),
        // before the command builds its question.
        if (!lang.isEmpty())
            zUtils->LoadLang(SuitePaths::source(QStringLiteral("/filemanager/lang/")) + lang);
        QStringList names;
        for (const QString &e : entries)
            names << QString(e).remove('/');
        // One entry is taken by the cursor and several by check marks, so the question is tested
        // for both ways of choosing.
        if (names.size() == 1)
            QVERIFY(ops.select(names.first()));
        else
            ops.multiSelect(names);
        DialogScript script;
        // Escape ends the test at the question, and the destination is checked to be still empty.
        script.answer("dlgw", Qt::Key_Escape);
        move ? ops.panel->slot_move() : ops.panel->slot_copy();
        QVERIFY(script.done());
        const QString before = lang.isEmpty()
            ? QString::fromUtf8(move ? "Переместить %1 в " : "Копировать %1 в ").arg(amount)
            : QString::fromUtf8(move ? "Move %1 to " : "Copy %1 to ").arg(amount);
        QVERIFY2(asksAbout(script.seen().at(0).text, before, dst), qPrintable(script.seen().at(0).text));
        QVERIFY(QDir(dst).isEmpty());
    }

    // A destination too long for a line of the box is cut in the middle: its
    // start and its last folder stay, and the line fits the box.
    void questionCutsALongDestination()
    {
        // The folders really exist, so the command gets as far as the question. The last one ends
        // in "Photos", the part that must survive the cut.
        const QString deep = dst + "/a rather long folder name/another long folder name/and one more/"
                                   "at the end the Photos";
        QVERIFY(QDir().mkpath(deep));
        ops.fx.write("src/f", "x");
        ops.reset(src, deep);
        QVERIFY(ops.select("f"));
        DialogScript script;
        script.answer("dlgw", Qt::Key_Escape);
        ops.panel->slot_copy();
        QVERIFY(script.done());
        const QString text = script.seen().at(0).text;
        const QString prefix = QString::fromUtf8("Копировать 1 файл (1 Б) в ");
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        const QString where = text.mid(prefix.size());
        // The mark of the cut has to be there, with the first five characters of the path before
        // it and the last folder's end after it.
        QVERIFY2(where.contains(QChar(0x2026)), qPrintable(where));
        QVERIFY2(where.startsWith(deep.left(5)), qPrintable(where));
        QVERIFY2(where.endsWith("Photos?"), qPrintable(where));
        const QFontMetrics metrics(QApplication::font("QLabel"));
        // The path and the question mark may take 240 - 12 = 228 pixels, measured in the font that
        // labels use.
        QVERIFY(metrics.horizontalAdvance(where) <= 240 - 12);
        // Checks the test itself: if the whole path fitted on this machine's font, nothing would
        // need cutting and the checks above would prove little.
        QVERIFY(metrics.horizontalAdvance(deep + "?") > 240 - 12);
    }

    // A real copy of three files: the box says which file of three it is at
    // and the bytes done of all. Hide puts the box away (and leaves
    // multi-select mode), the panel tells the title bar of the run, a key
    // (here 8, delete) only brings the box back, and the end gives the title back.
    void progressDetailsAndHide()
    {
        // The files have 1024, 2048 and 3072 bytes, 6144 together, which is the "6,0 КБ" in the
        // details below.
        for (int i = 1; i <= 3; ++i)
            ops.fx.write(QStringLiteral("src/f%1").arg(i), QByteArray(1024 * i, 'x'));
        ops.reset(src, dst);
        ops.multiSelect({"f1", "f2", "f3"});
        QStringList details;
        // Connected before the copy starts, so the spy holds the title changes of the run from the
        // first one.
        QSignalSpy titles(ops.panel.get(), &FileBrowser::runTitleChanged);
        bool hidden = false;
        bool back = false;
        DialogScript script;
        script.answer("dlgw", Qt::Key_F10);
        script.onShow("zpd", [&](QWidget *w) {
            auto *box = static_cast<ZProgressDlg *>(w);
            // The text is kept when it differs from the last one, so the list holds its changes
            // and not one entry per signal. The box is the context object, so the connection ends
            // with it.
            connect(box, &ZProgressDlg::progressSet, box, [&details, box] {
                if (details.isEmpty() || details.last() != box->detailText())
                    details << box->detailText();
            });
            // Hide, a key on the panel and Hide again, with visibility noted after the first two.
            // The second Hide leaves the box hidden while the copy goes on.
            KeyDriver::click(box, Qt::Key_F10);
            hidden = !box->isVisible();
            KeyDriver::click(ops.panel.get(), Qt::Key_8);
            back = box->isVisible();
            KeyDriver::click(box, Qt::Key_F10);
        });
        ops.panel->slot_copy();
        QVERIFY(script.done());
        QVERIFY(hidden);
        QVERIFY(back);
        QVERIFY2(!script.names().contains("dlg1"), qPrintable(script.names().join(" "))); // no delete question
        QVERIFY(!ops.panel->checkedListBox);
        QCOMPARE(readFile(QFile::encodeName(dst) + "/f3"), QByteArray(3072, 'x'));
        QVERIFY2(details.contains(QString::fromUtf8("Файл 1 из 3\n0 Б из 6,0 КБ")), qPrintable(details.join('|')));
        QVERIFY2(details.last().startsWith(QString::fromUtf8("Файл 3 из 3\n")), qPrintable(details.join('|')));
        // Four changes are the least: the title set by the first Hide, cleared by the key, set by
        // the second Hide and cleared at the end. Progress may add more in between, so the end is
        // checked through last().
        QVERIFY2(titles.size() >= 4, qPrintable(script.names().join(" ")));
        const QString copying = zUtils->msg(IDS_COPYING) + ' ';
        QVERIFY(titles.at(0).at(0).toString().startsWith(copying));
        QCOMPARE(titles.at(1).at(0).toString(), QString()); // the key brought the box back
        QVERIFY(titles.at(2).at(0).toString().startsWith(copying));
        QCOMPARE(titles.last().at(0).toString(), QString());
    }

    void parentPathOfTheOtherPanel()
    {
        // A trailing "/.." is resolved together with the folder before it, so "/x/y/.." becomes
        // "/x". A path without it comes back as it is, and so does a bare "..", which has no
        // folder before it to take off.
        QCOMPARE(ZCopyMove::destinationOf("/x/y/.."), QString("/x"));
        QCOMPARE(ZCopyMove::destinationOf("/x/y"), QString("/x/y"));
        QCOMPARE(ZCopyMove::destinationOf(".."), QString(".."));
    }

    void copyIntoParentOfOtherPanel()
    {
        ops.fx.mkdir("dst/sub");
        ops.fx.write("src/f", "x");
        // The other panel's folder ends in "/..", so the file must land in dst and not in dst/sub.
        ops.reset(src, dst + "/sub/..");
        QVERIFY(ops.select("f"));
        // The argument chooses between move (true) and copy (false). No question is asked on this
        // way, so no answer needs to be scripted.
        ops.panel->CopyMove(false);
        QVERIFY(QFile::exists(dst + "/f"));
        QVERIFY(!QFile::exists(dst + "/sub/f"));
    }

    void nothingCheckedCopiesNothing()
    {
        ops.fx.write("src/f", "x");
        ops.reset(src, dst);
        // Turns multi-select mode on without checking a row. The run then has an empty list: its
        // box comes and goes, and the mode is left.
        ops.multiSelect({});
        DialogScript script;
        ops.panel->CopyMove(false);
        QCOMPARE(script.names(), QStringList{"zpd"});
        QVERIFY(QDir(dst).isEmpty());
        QVERIFY(!ops.panel->checkedListBox);
    }

    void noticeInsteadOfProgress()
    {
        ops.fx.write("src/f", "x");
        ops.reset(src, dst);
        // Has to come after reset(), which sets ProgressBar to 1. With 0 the notice "znd" stands
        // in for the progress box "zpd".
        zUtils->ProgressBar = 0;
        QVERIFY(ops.select("f"));
        DialogScript script;
        ops.panel->CopyMove(false);
        QCOMPARE(script.names(), QStringList{"znd"});
        QVERIFY(QFile::exists(dst + "/f"));
    }

    // Stop on the real progress box in the middle of a multi-file move: the
    // file being copied completes and goes, the others stay where they were,
    // and one notice tells how many entries were copied and which were not.
    void stopInTheMiddleOfAMove()
    {
        if (!destinationElsewhere())
            QSKIP("needs root to mount a tmpfs for a move across file systems");
        // Each file is 2 MiB of its own letter, so the contents read back below also show which
        // file they came from.
        for (const char *n : {"a", "b", "c"})
            ops.fx.write(QString("src/") + n, QByteArray(2 << 20, n[0]));
        ops.reset(src, dst);
        ops.multiSelect({"a", "b", "c"});
        DialogScript script;
        script.onShow("zpd", [](QWidget *box) {
            auto *progress = qobject_cast<ZProgressDlg *>(box);
            // The key is posted, not sent: it waits in the event queue until the signal handler
            // has returned, and the box then gets it as it would a real key press. Step 20 falls
            // within the first file.
            QObject::connect(progress, &ZProgressDlg::progressSet, progress, [progress](int step) {
                if (step == 20)
                    QApplication::postEvent(progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            });
        });
        script.answer("dlgz", Qt::Key_Return);
        ops.panel->CopyMove(true);
        QVERIFY(script.done());
        QCOMPARE(script.seen().last().title, zUtils->msg(IDS_WARNING));
        // One entry, a, was copied in full. b and c were not, and the notice names them in that
        // order.
        QCOMPARE(script.seen().last().text,
                 zUtils->msg(IDS_STOPPED).arg(1) + "\n" + ZDeletion::namesText({src + "/b", src + "/c"}));
        QCOMPARE(script.names(), (QStringList{"zpd", "dlgz"}));
        QCOMPARE(readFile(QFile::encodeName(dst) + "/a"), QByteArray(2 << 20, 'a'));
        QVERIFY(!QFile::exists(src + "/a"));
        QCOMPARE(readFile(QFile::encodeName(src) + "/b"), QByteArray(2 << 20, 'b'));
        QCOMPARE(readFile(QFile::encodeName(src) + "/c"), QByteArray(2 << 20, 'c'));
        QVERIFY(!QFile::exists(dst + "/b"));
        QVERIFY(!ops.panel->checkedListBox);
        // The panel has read the folder again: the moved file is gone from the list and the two
        // others remain.
        QCOMPARE(PanelFixture::names(*ops.panel), (QStringList{"..", "b", "c"}));
    }

    // A folder copy cut short by Stop keeps what it made (the file on its way
    // completes) and says so: the entries copied, the folder not finished.
    void stopInTheMiddleOfAFolder()
    {
        // Enough files that what follows the sixth outlasts the run's pulses
        // on a fast disk: a few large ones are copied within a single pulse.
        const int files = 200;
        ops.fx.mkdir("src/d");
        for (int i = 0; i < files; ++i)
            ops.fx.write(QString("src/d/f%1").arg(i), QByteArray(1 << 20, char('0' + i % 10)));
        ops.reset(src, dst);
        QVERIFY(ops.select("d"));
        DialogScript script;
        script.onShow("zpd", [](QWidget *box) {
            auto *progress = qobject_cast<ZProgressDlg *>(box);
            // Stop while the sixth file is on its way.
            QObject::connect(progress, &ZProgressDlg::progressSet, progress, [progress, started = 0](int step) mutable {
                // A step of 0 marks the start of a file. The counter lives in the mutable lambda,
                // so it lasts from one signal to the next; at its sixth 0 five files are done and
                // the sixth has begun.
                if (step == 0 && ++started == 6)
                    QApplication::postEvent(progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            });
        });
        script.answer("dlgz", Qt::Key_Return);
        ops.panel->CopyMove(false);
        QVERIFY(script.done());
        QCOMPARE(script.names(), (QStringList{"zpd", "dlgz"}));
        QCOMPARE(script.seen().last().title, zUtils->msg(IDS_WARNING));
        const QStringList copied = QDir(dst + "/d").entryList(QDir::Files);
        // Stop is heard at the run's next pulse, some milliseconds on.
        QVERIFY2(copied.size() >= 6 && copied.size() < files, qPrintable(copied.join(' ')));
        // The folder counts as an entry besides its files: with 8 files copied the notice says 9.
        // The folder is still named as not finished.
        QCOMPARE(script.seen().last().text,
                 zUtils->msg(IDS_STOPPED).arg(copied.size() + 1) + "\n" + ZDeletion::namesText({src + "/d"}));
    }

    void leftSoftKeyLeavesMultiSelect()
    {
        // A rename within one file system may be over before the progress box reports a step, and
        // the test needs steps to look at.
        if (!destinationElsewhere())
            QSKIP("needs root to mount a tmpfs for a move across file systems");
        ops.fx.write("src/a", QByteArray(1 << 20, 'a'));
        ops.fx.write("src/b", QByteArray(1 << 20, 'b'));
        ops.reset(src, dst);
        ops.multiSelect({"a", "b"});
        QList<bool> multiSelectWhileCopying;
        DialogScript script;
        script.onShow("zpd", [&](QWidget *box) {
            // The key is clicked before the connection is made, so the values recorded come from
            // the time after multi-select mode should have been left.
            KeyDriver::click(box, Qt::Key_F10);
            QObject::connect(qobject_cast<ZProgressDlg *>(box), &ZProgressDlg::progressSet, box,
                             [&] { multiSelectWhileCopying.append(ops.panel->checkedListBox); });
        });
        ops.panel->CopyMove(true);
        QVERIFY(script.done());
        // An empty list contains no true either, so without this check the next one could pass
        // with nothing recorded.
        QVERIFY(!multiSelectWhileCopying.isEmpty());
        QVERIFY(!multiSelectWhileCopying.contains(true));
        QVERIFY(!ops.panel->checkedListBox);
        QVERIFY(QFile::exists(dst + "/a") && QFile::exists(dst + "/b"));
        QVERIFY(!QFile::exists(src + "/a") && !QFile::exists(src + "/b"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("message");
        // The other panel shows src itself, so f would be moved onto itself. The message id
        // travels as an int column and is turned back into a MessageId for the comparison.
        QTest::newRow("file onto itself") << "f" << "src" << int(IDS_COPY_ONTO_ITSELF);
        // The destination src/d/sub lies inside src/d, the folder to be moved.
        QTest::newRow("folder into itself") << "d" << "src/d/sub" << int(IDS_COPY_INTO_ITSELF);
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, other);
        QFETCH(int, message);
        ops.fx.write("src/f", "precious");
        ops.fx.mkdir("src/d/sub");
        ops.fx.write("src/d/g", "g");
        ops.reset(src, ops.fx.path(other));
        QVERIFY(ops.select(name));
        // Covers names and contents of the whole source tree. The commands here are moves, where a
        // wrong start could cost the original.
        const Snapshot before = snapshot(QFile::encodeName(ops.fx.path("src")));
        DialogScript script;
        script.answer("dlgz", Qt::Key_Return);
        ops.panel->CopyMove(true);
        QVERIFY(script.done());
        QCOMPARE(script.seen().last().title, zUtils->msg(IDS_ERROR));
        QCOMPARE(script.seen().last().text, zUtils->msg(MessageId(message)));
        // The refusal is told once, not once for each step that notices it.
        QCOMPARE(script.names().count("dlgz"), 1);
        QCOMPARE(snapshot(QFile::encodeName(ops.fx.path("src"))), before);
    }

    // Multi-select mode with nothing checked: nothing is copied or moved, the
    // box comes and goes, the mode is left, and the program goes on.
    void nothingChecked_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }
    void nothingChecked()
    {
        QFETCH(bool, move);
        ops.fx.write("src/f", "x");
        ops.reset(src, dst);
        ops.multiSelect({});
        // Confirms that the mode was on, as the check after the command would otherwise prove
        // nothing.
        QVERIFY(ops.panel->checkedListBox);
        DialogScript script;
        ops.panel->CopyMove(move);
        QCOMPARE(script.names(), QStringList{"zpd"});
        QVERIFY(!ops.panel->checkedListBox);
        QVERIFY(QFile::exists(src + "/f"));
        QVERIFY(QDir(dst).isEmpty());
    }

    // A command on the parent row alone does nothing: no box, no notice.
    void parentRowAlone_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("moved");
        for (const char *c : {"copy", "move", "delete", "copy with a new name"}) {
            // "right after listing" leaves the cursor where the listing put it. The other rows set
            // it on row 0, the parent row, explicitly.
            QTest::newRow((QByteArray(c) + ", cursor on ..").constData()) << c << true;
            QTest::newRow((QByteArray(c) + ", right after listing").constData()) << c << false;
        }
    }
    void parentRowAlone()
    {
        QFETCH(QString, command);
        QFETCH(bool, moved);
        ops.fx.mkdir("src/d");
        ops.fx.write("src/d/f", "x");
        ops.reset(src + "/d", dst);
        if (moved)
            ops.panel->setCurrentItem(0, true);
        DialogScript script;
        // An answer kept ready in case the delete question opens. Nothing should, so done() is not
        // checked and the list of names must be empty.
        script.answer("ZSingleCaptureDlg", Qt::Key_Return);
        if (command == "copy")
            ops.panel->CopyMove(false);
        else if (command == "move")
            ops.panel->CopyMove(true);
        else if (command == "delete")
            ops.panel->removeSelected(true);
        else
            ops.panel->slot_copyWithNewName();
        QCOMPARE(script.names(), QStringList());
        // A QMap gives its keys in sorted order, so the list can be compared as it stands: the
        // root, the folder and its file.
        QCOMPARE(snapshot(QFile::encodeName(src)).keys(), (QList<QByteArray>{"", "d", "d/f"}));
        QVERIFY(QDir(dst).isEmpty());
    }

    // What could not be copied is named in one notice; a move keeps it.
    void notCopiedIsTold_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }
    void notCopiedIsTold()
    {
        QFETCH(bool, move);
        // Just the move needs a second file system: a rename would carry the socket along, and
        // there would be nothing to tell.
        if (move && !destinationElsewhere())
            QSKIP("needs root to mount a tmpfs for a move across file systems");
        ops.fx.mkdir("src/d");
        ops.fx.write("src/d/f", "f");
        // Two entries that cannot be copied, for different reasons: a socket within a folder, and
        // a file whose namesake in the destination is read-only.
        QVERIFY(makeSocketFile(QFile::encodeName(src) + "/d/sock"));
        ops.fx.write("src/ro", "new");
        QVERIFY(writeFile(QFile::encodeName(dst) + "/ro", "old"));
        ::chmod(QFile::encodeName(dst + "/ro").constData(), 0444);
        ops.reset(src, dst);
        ops.multiSelect({"d", "ro"});
        DialogScript script;
        script.answer("dlgz", Qt::Key_Return);
        {
            // Root would write to the read-only file regardless, so permission bits are made to
            // bind for the command. The block ends that before the results are read; the mount,
            // which needs root, was made earlier.
            PermissionBitsBind bind;
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            ops.panel->CopyMove(move);
        }
        QCOMPARE(script.names(), (QStringList{"zpd", "dlgz"}));
        QCOMPARE(script.seen().last().title, zUtils->msg(IDS_ERROR));
        const QString text = script.seen().last().text;
        // The socket, deeper in the tree, is listed by its full path, while ro is listed by its
        // name alone.
        QVERIFY2(text.startsWith(zUtils->msg(IDS_NOT_COPIED) + "\n" + src + "/d/sock\n"), qPrintable(text));
        QVERIFY2(text.contains("\nro\n"), qPrintable(text));
        QCOMPARE(readFile(QFile::encodeName(dst) + "/ro"), QByteArray("old"));
        QCOMPARE(readFile(QFile::encodeName(dst) + "/d/f"), QByteArray("f"));
        // Holds for the move as well: d/f did reach the destination, yet its original stays too,
        // because its folder could not be copied whole.
        QVERIFY(QFile::exists(src + "/ro") && QFile::exists(src + "/d/f"));
    }

    void unknownFreeSpace()
    {
        ops.fx.write("src/f", "x");
        // The destination folder does not exist, so its free space cannot be found out. The
        // command must stop at that message, without a progress box and with the source kept.
        ops.reset(src, dst + "/missing");
        QVERIFY(ops.select("f"));
        DialogScript script;
        script.answer("zmd", Qt::Key_Return);
        ops.panel->CopyMove(true);
        QCOMPARE(script.names(), QStringList{"zmd"});
        QCOMPARE(script.seen().first().title, zUtils->msg(IDS_MOVEING));
        QCOMPARE(script.seen().first().text, zUtils->msg(IDS_ERROR_GET_FREE_SPACE));
        QVERIFY(QFile::exists(src + "/f"));
    }

    void copyWithNewName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("made");
        // Blanks around the typed name are dropped: "  g  " makes the file g.
        QTest::newRow("file") << "f" << "  g  " << QStringList{"", "zpd"} << "g";
        // The file to look for is hidden and two levels down, so the row also proves that the
        // folder was copied with its contents.
        QTest::newRow("folder") << "d" << "e" << QStringList{"", "zpd"} << "e/sub/.h";
        // Typing the old name brings up a question or notice, "dlgw", and no copy is started.
        QTest::newRow("same name") << "f" << "f" << QStringList{"", "dlgw"} << "";
        QTest::newRow("empty") << "f" << "   " << QStringList{""} << "";
    }
    void copyWithNewName()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, made);
        ops.fx.write("src/f", "contents");
        ops.fx.mkdir("src/d/sub");
        ops.fx.write("src/d/sub/.h", "hidden");
        ops.reset(src, dst);
        QVERIFY(ops.select(name));
        DialogScript script;
        script.on("", [typed](QWidget *d) {
            auto *edit = d->findChild<QLineEdit *>();
            edit->clear();
            QTest::keyClicks(edit, typed);
            KeyDriver::click(d, Qt::Key_Return);
        });
        // Used by the "same name" row; the other rows never reach this dialog, so done() is not
        // checked here.
        script.answer("dlgw", Qt::Key_Return);
        ops.panel->slot_copyWithNewName();
        QCOMPARE(script.names(), dialogs);
        QCOMPARE(script.seen().first().title, zUtils->msg(IDS_COPYING));
        QCOMPARE(script.seen().first().text, zUtils->msg(name == "d" ? IDS_ENTER_DIRNAME : IDS_ENTER_FILENAME));
        QCOMPARE(readFile(QFile::encodeName(src) + "/f"), QByteArray("contents"));
        if (!made.isEmpty())
            QVERIFY(QFile::exists(src + "/" + made));
        // f and d are there from the start, which makes 2. A successful copy adds one entry beside
        // them, so 3 also rules out stray leftovers.
        QCOMPARE(QDir(src).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), made.isEmpty() ? 2 : 3);
    }

    // What the user leaves of the old name in the box keeps its bytes.
    void copyWithNewNameKeepsTheUntouchedBytes()
    {
        const QByteArray at = QFile::encodeName(src) + "/bad\xff\xfe(";
        QVERIFY(writeFile(at, "raw"));
        ops.reset(src, dst);
        QVERIFY(ops.selectBytes("bad\xff\xfe("));
        DialogScript script;
        script.on("", [](QWidget *d) {
            auto *edit = d->findChild<QLineEdit *>();
            // Moves to the end without a selection, so the typed ".2" is added to the name shown
            // instead of replacing it.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, ".2");
            KeyDriver::click(d, Qt::Key_Return);
        });
        ops.panel->slot_copyWithNewName();
        QVERIFY(script.done());
        QCOMPARE(script.names(), (QStringList{"", "zpd"}));
        QCOMPARE(readFile(at), QByteArray("raw"));
        QCOMPARE(readFile(at + ".2"), QByteArray("raw"));
    }

    // Copy and move need no panel widget: the two panels' states and a panel
    // that hears what changed.
    void overPlainState_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("asked");
        // QTest runs the data function before init(), when src is not yet set for this test. The
        // folder's place is therefore held by %1 and filled in by the test.
        const QString relist = "list keeping the row %1";
        // A copy leaves the source folder as it was, so its panel is not asked to list again. A
        // move is followed by a new listing that keeps the row.
        QTest::newRow("copy the entry under the cursor") << false << QStringList() << QStringList{"leave multi-select"};
        QTest::newRow("move the entry under the cursor")
            << true << QStringList() << QStringList{relist, "leave multi-select"};
        QTest::newRow("copy checked entries") << false << QStringList{"d", "f"} << QStringList{"leave multi-select"};
        QTest::newRow("move checked entries")
            << true << QStringList{"d", "f"} << QStringList{relist, "leave multi-select"};
    }
    void overPlainState()
    {
        QFETCH(bool, move);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, asked);
        ops.fx.write("src/f", "file");
        ops.fx.mkdir("src/d");
        ops.fx.write("src/d/in", "inside");
        ops.fx.write("src/g", "stays");
        // No "sub" is made in dst, so the system could not follow this path. The ending has to be
        // resolved in the text, as destinationOf() does.
        PlainPanel plain(src, dst + "/sub/..");
        plain.select("f");
        // The cursor stays on f when names are checked as well, and the rows with check marks
        // expect d and f to be taken.
        if (!checked.isEmpty())
            plain.check(checked);
        ZCopyMove command(plain.source, plain.destination, plain);
        move ? command.move() : command.copy();
        const QStringList &log = plain.record.log;
        // The question must come before "start", and "end" must be last: no notice follows a run
        // that went well.
        QCOMPARE(log.first(), QString("ask dlgw Orvane"));
        QCOMPARE(log.at(1), "start " + zUtils->msg(move ? IDS_MOVEING : IDS_COPYING));
        QCOMPARE(log.last(), QString("end"));
        QCOMPARE(readFile(QFile::encodeName(dst) + "/f"), QByteArray("file"));
        QCOMPARE(QFile::exists(src + "/f"), !move);
        // "<missing>" is what readFile() returns for a file it cannot open, so without check marks
        // this demands that d was not copied.
        QCOMPARE(readFile(QFile::encodeName(dst) + "/d/in"), checked.isEmpty() ? QByteArray("<missing>") : "inside");
        QCOMPARE(QFile::exists(src + "/d/in"), !move || checked.isEmpty());
        QVERIFY(!QFile::exists(dst + "/g"));
        if (!asked.isEmpty() && asked.first().contains("%1"))
            asked.first() = asked.first().arg(src);
        QCOMPARE(plain.asked, asked);
    }

    // Copy under a new name goes into the folder the source panel shows.
    void copyWithNewNameOverPlainState()
    {
        ops.fx.write("src/f", "file");
        ops.fx.mkdir("src/S");
        // Another g, inside a subfolder of src. The copy must be made next to f and leave this one
        // alone.
        ops.fx.write("src/S/g", "precious");
        PlainPanel plain(src, dst);
        plain.select("f");
        // The recorder hands this back as the typed name, with blanks that the command has to
        // trim.
        plain.record.nameAnswer = " g ";
        ZCopyMove(plain.source, plain.destination, plain).copyWithNewName();
        QCOMPARE(plain.record.log.first(), "name " + zUtils->msg(IDS_COPYING));
        QCOMPARE(plain.record.log.last(), QString("end"));
        QCOMPARE(readFile(QFile::encodeName(src) + "/g"), QByteArray("file"));
        QCOMPARE(readFile(QFile::encodeName(src) + "/S/g"), QByteArray("precious"));
        // The source folder has gained an entry, so its panel is asked for one refresh and nothing
        // else.
        QCOMPARE(plain.asked, QStringList{"refresh"});
    }

    void copyWithNewNameNotInMultiSelect()
    {
        ops.fx.write("src/f", "x");
        ops.reset(src, dst);
        QVERIFY(ops.select("f"));
        // f is both under the cursor and checked, and still the command does nothing in this mode,
        // not even ask for a name.
        ops.multiSelect({"f"});
        DialogScript script;
        ops.panel->slot_copyWithNewName();
        QCOMPARE(script.names(), QStringList());
    }
};

// The panels and dialogs are widgets and need the QApplication that QTEST_MAIN creates in a build
// with Qt Widgets.
QTEST_MAIN(tst_ZCopyMove)
#include "tst_ZCopyMove.moc"
