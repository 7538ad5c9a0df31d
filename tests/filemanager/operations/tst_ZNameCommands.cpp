/*
 * Drives the rename and new-folder commands through their real dialogs and checks the files left
 * on disk. Each test selects an entry or clears the selection, queues replies in a DialogScript,
 * and only then calls the command, because the replies have to be ready when the dialogs open.
 * Afterwards the script tells which dialogs came and with what text, and the panel tells which
 * rows it lists. The last test runs the same commands on a PlainPanel, which records what they ask
 * of it.
 */
#include "DialogScript.h"
#include "OpsFixture.h"
#include "OpsPanel.h"
#include "PlainPanel.h"
#include "ZNameCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace ops;

namespace {
// Makes a reply that replaces whatever the name box holds with the text and then presses the key.
// Both are captured by value because the reply runs later, when the dialog is up and the caller's
// temporaries are gone.
std::function<void(QWidget *)> type(const QString &text, int key = Qt::Key_Return)
{
    return [text, key](QWidget *d) {
        auto *edit = d->findChild<QLineEdit *>();
        edit->clear();
        QTest::keyClicks(edit, text);
        KeyDriver::click(d, key);
    };
}
}

class tst_ZNameCommands : public QObject
{
    Q_OBJECT
    OpsPanel ops;
    // Set anew by init before each test, so no test sees the files another has renamed or made.
    QString src;

private slots:
    void init()
    {
        src = ops.freshSource();
        ops.fx.write("src/f", "f");
        ops.fx.write("src/g", "g");
    }

    // An entry whose name is not valid UTF-8 takes a typed name; a folder of
    // such a name takes a new folder.
    void rawByteNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        // The bytes ff and fe never occur in valid UTF-8.
        QTest::newRow("stray bytes") << QByteArray("bad\xff\xfe.txt");
        // c3 opens a two-byte sequence, but the bracket after it cannot continue one.
        QTest::newRow("cut sequence") << QByteArray("\xc3(");
        // Valid UTF-8, to show that ordinary non-ASCII names take the same path.
        QTest::newRow("cyrillic") << QByteArray("\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt");
        // The slash at the end only marks the row as a folder; it is cut off before the name is
        // used.
        QTest::newRow("folder") << QByteArray("dir \xfe/");
    }
    void rawByteNames()
    {
        QFETCH(QByteArray, name);
        const bool folder = name.endsWith('/');
        name.chop(folder ? 1 : 0);
        const QByteArray at = QFile::encodeName(src) + '/' + name;
        QVERIFY(folder ? makeDirs(at + "/in\xff") : writeFile(at, "contents " + name));
        // Taken before the rename, so the comparison afterwards shows that the contents came along
        // unchanged, including the raw-byte folder inside.
        const Snapshot before = snapshot(at);
        ops.reset(src, src);
        QVERIFY(ops.selectBytes(name));
        DialogScript script;
        script.on("ZSingleCaptureDlg", type("plain name"));
        ops.panel->slot_rename();
        QVERIFY(script.done());
        // One name box and nothing else: the odd bytes in the old name must not bring up a
        // question or an error.
        QCOMPARE(script.names(), QStringList{"ZSingleCaptureDlg"});
        QVERIFY(!exists(at));
        QCOMPARE(snapshot(QFile::encodeName(src) + "/plain name"), before);
        QVERIFY(ops.row("plain name") > 0);
        if (!folder)
            return;
        // The panel takes its folder as a QString, so the raw bytes go through ZFileName::decode;
        // the check on disk below shows that they came back as the same bytes.
        ops.reset(src + "/plain name/" + ZFileName::decode("in\xff"), src);
        ops.multiSelect({});
        script.on("", type("new"));
        ops.panel->slot_mkdir();
        QVERIFY(script.done());
        QVERIFY(ops.row("new") > 0);
        QVERIFY(exists(QFile::encodeName(src) + "/plain name/in\xff/new"));
    }

    // A pasted line break is legal in a name but rarely meant: the command asks
    // before it makes the name, and no leaves everything as it was.
    void lineBreakInANameAsksFirst_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("yes");
        QTest::newRow("rename, yes") << true << true;
        QTest::newRow("rename, no") << true << false;
        QTest::newRow("new folder, yes") << false << true;
        QTest::newRow("new folder, no") << false << false;
    }
    void lineBreakInANameAsksFirst()
    {
        QFETCH(bool, rename);
        QFETCH(bool, yes);
        ops.reset(src, src);
        if (rename)
            QVERIFY(ops.select("f"));
        else
            ops.multiSelect({});
        const QString name = QStringLiteral("two\nlines");
        DialogScript script;
        // The line break has to be pasted, since a Return key would accept the box. Selecting all
        // first makes the paste replace the old name that a rename starts with.
        script.on(rename ? "ZSingleCaptureDlg" : "", [&name](QWidget *d) {
            auto *edit = d->findChild<QLineEdit *>();
            QGuiApplication::clipboard()->setText(name);
            edit->selectAll();
            KeyDriver::click(edit, Qt::Key_V, Qt::ControlModifier);
            KeyDriver::click(d, Qt::Key_Return);
        }).answer("dlgw", yes ? Qt::Key_F10 : Qt::Key_Escape);
        rename ? ops.panel->slot_rename() : ops.panel->slot_mkdir();
        QVERIFY(script.done());
        // The question must be the last dialog: after a yes no error follows, and after a no the
        // name box does not come back.
        QCOMPARE(script.seen().last().text, zUtils->msg(IDS_NAME_LINE_BREAK_Q));
        const QByteArray made = QFile::encodeName(src) + "/two\nlines";
        QCOMPARE(exists(made), yes);
        if (rename) {
            // After a yes the old name is gone; after a no it is still there.
            QCOMPARE(exists(QFile::encodeName(src) + "/f"), !yes);
            if (yes)
                QCOMPARE(readFile(made), QByteArray("f"));
        } else if (yes) {
            QVERIFY(QFileInfo(src + "/" + name).isDir());
        }
    }

    void renameTrimsTheName()
    {
        ops.reset(src, src);
        QVERIFY(ops.select("f"));
        QString prefilled;
        DialogScript script;
        script.on("ZSingleCaptureDlg", [&prefilled](QWidget *d) {
            // Read before the typing below clears the box.
            prefilled = d->findChild<QLineEdit *>()->text();
            type("  it's $(x) \"q\"  ")(d);
        });
        ops.panel->slot_rename();
        QCOMPARE(prefilled, QString("f"));
        QCOMPARE(script.seen().first().title, zUtils->msg(IDS_RENAMING));
        // Only the outer spaces go. The quotes, the dollar sign and the inner spaces stay as
        // typed, so nothing in the name is taken as shell syntax.
        QCOMPARE(readFile(QFile::encodeName(src) + "/it's $(x) \"q\""), QByteArray("f"));
        QVERIFY(ops.row("it's $(x) \"q\"") > 0);
    }

    // An existing name: the notice, then the name box again with the entry's
    // current name; cancelling it ends the command.
    void renameLoopsAfterExists()
    {
        ops.reset(src, src);
        QVERIFY(ops.select("f"));
        QString second;
        DialogScript script;
        // The second name box is cancelled, as the command would otherwise go on asking.
        script.on("ZSingleCaptureDlg", type("g"))
            .answer("dlgz", Qt::Key_Return)
            .on("ZSingleCaptureDlg", [&second](QWidget *d) {
                second = d->findChild<QLineEdit *>()->text();
                KeyDriver::click(d, Qt::Key_Escape);
            });
        ops.panel->slot_rename();
        QVERIFY(script.done());
        QCOMPARE(script.names(), (QStringList{"ZSingleCaptureDlg", "dlgz", "ZSingleCaptureDlg"}));
        QCOMPARE(script.seen().at(1).text, zUtils->msg(IDS_RENAME_FILEEXISTS));
        // The box starts again from f, not from the refused g.
        QCOMPARE(second, QString("f"));
        QCOMPARE(readFile(QFile::encodeName(src) + "/f"), QByteArray("f"));
        // The contents of g show that the file already there was not overwritten.
        QCOMPARE(readFile(QFile::encodeName(src) + "/g"), QByteArray("g"));
    }

    // The name box holds the old name as it is: what the user leaves of it
    // keeps its bytes.
    void renameKeepsTheUntouchedBytes_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void renameKeepsTheUntouchedBytes()
    {
        QFETCH(bool, folder);
        const QByteArray at = QFile::encodeName(src) + "/bad\xff\xfe(";
        QVERIFY(folder ? makeDirs(at + "/in\xfd") : writeFile(at, "raw"));
        const Snapshot before = snapshot(at);
        ops.reset(src, src);
        QVERIFY(ops.selectBytes("bad\xff\xfe("));
        DialogScript script;
        script.on("ZSingleCaptureDlg", [](QWidget *d) {
            auto *edit = d->findChild<QLineEdit *>();
            // End drops any selection and puts the cursor behind the last character, so the typing
            // adds to the old name instead of replacing it.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, ".2");
            KeyDriver::click(d, Qt::Key_Return);
        });
        ops.panel->slot_rename();
        QVERIFY(script.done());
        QVERIFY(!exists(at));
        // The new path is the old bytes plus .2, so a name that had lost its stray bytes on the
        // way through the box would not be found here.
        QCOMPARE(snapshot(at + ".2"), before);
    }

    void renameRefused()
    {
        ops.reset(src, src);
        QVERIFY(ops.select("f"));
        DialogScript script;
        // The typed name h is free, so the failure can come only from the folder's permissions: a
        // rename needs write access to the folder, and 0555 takes that away.
        script.on("ZSingleCaptureDlg", type("h")).answer("dlgz", Qt::Key_Return);
        ::chmod(QFile::encodeName(src).constData(), 0555);
        {
            PermissionBitsBind bind;
            // Root could rename in a read-only folder, and the expected error would never come.
            if (!bind.binding())
                QSKIP("cannot make permission bits bind for root here");
            ops.panel->slot_rename();
        }
        ::chmod(QFile::encodeName(src).constData(), 0755);
        QVERIFY(script.done());
        QCOMPARE(script.seen().last().text, zUtils->msg(IDS_RENAME_ERROR));
        QVERIFY(QFile::exists(src + "/f"));
    }

    void mkdir_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("made");
        QTest::newRow("new, trimmed") << "  new dir " << true;
        QTest::newRow("existing") << "f" << false;
        // Only one level is made at a time: x does not exist, so x/y fails and x must not appear
        // either.
        QTest::newRow("missing level") << "x/y" << false;
    }
    void mkdir()
    {
        QFETCH(QString, typed);
        QFETCH(bool, made);
        ops.reset(src, src);
        ops.multiSelect({});
        DialogScript script;
        script.on("", type(typed)).answer("about", Qt::Key_Return);
        ops.panel->slot_mkdir();
        QCOMPARE(script.seen().first().title, zUtils->msg(IDS_MAKING));
        QCOMPARE(script.seen().first().text, zUtils->msg(IDS_ENTER_DIRNAME));
        // The reply to the error box is queued for every row, so it is left over exactly when the
        // folder was made: done is then false.
        QCOMPARE(script.done(), !made);
        if (made) {
            QVERIFY(QFileInfo(src + "/" + typed.trimmed()).isDir());
            QVERIFY(ops.row(typed.trimmed()) > 0);
        } else {
            QCOMPARE(script.seen().last().text, zUtils->msg(IDS_MKDIR_ERROR));
            QVERIFY(!QFileInfo::exists(src + "/x"));
        }
        // Multi-select was switched on before the command and must be off after it, whether or not
        // the folder was made.
        QVERIFY(!ops.panel->checkedListBox);
    }

    // Rename and new folder need no panel widget: the panel's state, and a
    // panel that hears what changed.
    void overPlainState()
    {
        PlainPanel plain(src, src);
        plain.select("f");
        DialogScript script;
        script.on("ZSingleCaptureDlg", type("renamed"));
        // The command object is a temporary, so everything it does, dialogs included, is over when
        // this line ends.
        ZNameCommands(plain.source, plain).rename();
        QVERIFY(script.done());
        QCOMPARE(readFile(QFile::encodeName(src) + "/renamed"), QByteArray("f"));
        QVERIFY(!QFile::exists(src + "/f"));
        script.on("", type("made"));
        ZNameCommands(plain.source, plain).mkdir();
        QVERIFY(script.done());
        QVERIFY(QFileInfo(src + "/made").isDir());
        // The requests of both commands in order: the folder is listed again for each change, and
        // multi-select is left once.
        QCOMPARE(plain.asked, (QStringList{"list " + src, "list " + src, "leave multi-select"}));
    }
};

// The tests need widgets, key events and a clipboard, so a full application object is required.
QTEST_MAIN(tst_ZNameCommands)
#include "tst_ZNameCommands.moc"
