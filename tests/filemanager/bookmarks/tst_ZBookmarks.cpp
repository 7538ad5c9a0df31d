/*
 * Drives the bookmarks window and its add/edit popup with key events, then compares the rows
 * shown, the notices raised and the bytes left in bookmarks.lst. Since exec() blocks, a test
 * queues its steps with KeyDriver::whenDialogRuns before running the dialog, and queues the answer
 * to a nested dialog before pressing the key that raises it. The tests share one temporary folder
 * and the global zUtils, which is set up once before them. The list is removed before each test,
 * but whatever else a test leaves in the folder it has to clear away itself.
 */
#include "KeyDriver.h"
#include "MenuDriver.h"
#include "PermissionBitsBind.h"
#include "TestFile.h"
#include "Watchdog.h"
#include "ZBookmarkProps.h"
#include "ZBookmarks.h"
#include "ZLineEdit.h"
#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZMessageDlg.h"
#include "ZOptionsMenu.h"
#include "ZRunningDialogs.h"
#include "ZUtils.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Positions in the options menu, handed to MenuDriver::choose. Position 1 is skipped because the
// separator sits there, so a change to the menu's order has to be repeated here.
enum MenuItem { Open = 0, Add = 2, Edit = 3, Delete = 4 };

// Fills the popup's fields the way a user does: select all, type over it.
void fill(QWidget *popup, const char *field, const QString &text)
{
    // A failed QVERIFY leaves this helper only: the test is marked as failed, yet the caller
    // carries on with its next step.
    auto *edit = popup->findChild<ZLineEdit *>(QLatin1String(field));
    QVERIFY(edit);
    edit->lineEdit()->setFocus();
    edit->lineEdit()->selectAll();
    // keyClicks with an empty text sends no key, so the selected old text would stay. Backspace
    // removes it.
    if (text.isEmpty())
        KeyDriver::click(edit->lineEdit(), Qt::Key_Backspace);
    else
        QTest::keyClicks(edit->lineEdit(), text);
}

// Puts text into the field the way a user pastes it: through the clipboard, with
// the edit's own paste key, over what the field held.
void paste(QWidget *popup, const char *field, const QString &text)
{
    auto *edit = popup->findChild<ZLineEdit *>(QLatin1String(field));
    QVERIFY(edit);
    QGuiApplication::clipboard()->setText(text);
    edit->lineEdit()->setFocus();
    edit->lineEdit()->selectAll();
    KeyDriver::click(edit->lineEdit(), Qt::Key_V, Qt::ControlModifier);
}

// When the next notice runs: note its text and close it with the left soft key.
void noteNotice(QString *text)
{
    // Has to be called before the key that raises the notice. The lambda keeps the bare pointer,
    // so the string must outlive the notice.
    KeyDriver::whenDialogRuns([text](QWidget *notice) {
        auto *dlg = qobject_cast<ZMessageDlg *>(notice);
        QVERIFY(dlg);
        *text = dlg->text();
        KeyDriver::click(dlg, Qt::Key_F10);
    });
}

// When the next popup runs: fill it in and press the left soft key.
void answerPopup(const QString &name, const QString &path, QStringList *seen = nullptr)
{
    // Captures by copy, because the arguments are gone by the time the popup runs. Only the
    // pointer in seen is copied, so that list must live until then.
    KeyDriver::whenDialogRuns([=](QWidget *popup) {
        // Reads what the popup was opened with, name first and path second, before fill() types
        // over it.
        if (seen) {
            *seen << popup->findChild<ZLineEdit *>(QStringLiteral("zleName"))->text()
                  << popup->findChild<ZLineEdit *>(QStringLiteral("zlePath"))->text();
        }
        fill(popup, "zleName", name);
        fill(popup, "zlePath", path);
        KeyDriver::click(popup, Qt::Key_F10);
    });
}
}

class tst_ZBookmarks : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and takes its contents along when it goes. Holds the list
    // and whatever a save puts beside it.
    QTemporaryDir dir;
    QString listPath() const { return dir.filePath(QStringLiteral("bookmarks.lst")); }

    void writeList(const QByteArray &data)
    {
        QVERIFY(TestFile::write(listPath(), data));
    }

    // Gives each row as "name -> path", taken from the two text lines of sub-item 1, so that one
    // comparison covers order, names and paths. Works on a window that is not running too.
    static QStringList rows(ZBookmarks *w)
    {
        auto *list = w->findChild<ZListBox *>();
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->getSubItemText(i, 1, 0) + QStringLiteral(" -> ") + list->getSubItemText(i, 1, 1);
        return out;
    }

    static void choose(QWidget *window, int item)
    {
        MenuDriver::choose(window, window->findChild<ZOptionsMenu *>(), item);
    }

    // Runs the window; steps get the running window, then Escape closes it.
    static int run(ZBookmarks *w, std::function<void(QWidget *)> steps)
    {
        // The steps have to be queued first, since exec() returns only when the window has closed.
        KeyDriver::whenDialogRuns([steps](QWidget *d) {
            steps(d);
            // A step may have closed the window already, as choosing Open does. Escape is sent
            // only while the window is still the top running dialog, so it cannot hit another one.
            if (ZRunningDialogs::top() == d && d->isVisible())
                KeyDriver::click(d, Qt::Key_Escape);
        });
        // 0 when Escape closed the window, 1 when a bookmark was opened; openChoices checks both.
        return w->exec();
    }

private slots:
    void initTestCase()
    {
        // Has to exist before the first window is built. Expected texts are fetched through
        // zUtils->msg() as well, so the tests do not depend on the wording of a message.
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        zUtils->LoadSettings(dir.filePath(QStringLiteral("Selvant.cfg")));
        zUtils->LoadLang(dir.path() + QLatin1Char('/'));
    }
    void cleanupTestCase()
    {
        delete zUtils;
        zUtils = nullptr;
    }
    void init()
    {
        // Runs before each test and each data row. QFile::remove does not take away a folder, so a
        // test that puts one at this path removes it itself.
        QFile::remove(listPath());
    }

    void iconByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("icon");
        // Both card paths contain "/mmc/mmc", the second one not at its start. "/mmc/mm" in the
        // last row stops one letter short of that and gets the phone picture.
        QTest::newRow("card") << "/mmc/mmca1/Music" << "fm_memory_card_small.k";
        QTest::newRow("card anywhere") << "/x/mmc/mmcb" << "fm_memory_card_small.k";
        QTest::newRow("phone") << "/ezxlocal" << "fm_phone_mem_small.k";
        QTest::newRow("almost") << "/mmc/mm" << "fm_phone_mem_small.k";
    }
    void iconByPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, icon);
        QCOMPARE(ZBookmarks::iconName(path), icon);
    }

    void windowListsTheBookmarks()
    {
        // Three lines give no row: "plain" has no separator, "||/orphan" has no name, and one is
        // blank. "A||B||C" is split at its first "||", which leaves "B||C" as the path.
        writeList("Music||/mmc/mmca1/Music\nplain\n||/orphan\n\nA||B||C\nPhone||/ezxlocal\n");
        ZBookmarks w(true);
        QCOMPARE(rows(&w), (QStringList{"Music -> /mmc/mmca1/Music", "A -> B||C", "Phone -> /ezxlocal"}));
        QCOMPARE(w.mainWidgetTitle(), zUtils->msg(IDS_BOOKMARKS));
        auto *menu = w.findChild<ZOptionsMenu *>();
        QCOMPARE(menu->count(), 5);
        QVERIFY(menu->isSeparator(1));
        QCOMPARE(menu->text(2), zUtils->msg(IDS_BOOKMARKS_ADD));
    }

    // A path too long for its row scrolls under the cursor; at rest it shows
    // its start and its end.
    void longPathScrollsUnderTheCursor()
    {
        const QString path = QStringLiteral("/home/user/projects/orvane/build/programs/orvane/demo/mmca1/Music");
        writeList(("Music||" + path + "\n").toUtf8());
        ZBookmarks w(true);
        int offset = 0;
        run(&w, [&](QWidget *d) {
            auto *list = d->findChild<ZListBox *>();
            list->setCurrentItem(0);
            if (QTest::qWaitFor([&] { return list->marqueeOffset(0, 1) > 0; }, 5000))
                offset = list->marqueeOffset(0, 1);
        });
        QVERIFY(offset > 0);
        auto *list = w.findChild<ZListBox *>();
        QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
    }

    void missingListShowsNothingAndAddCreatesIt()
    {
        ZBookmarks w(true);
        QVERIFY(rows(&w).isEmpty());
        // The popup is answered with spaces around both fields; the row and the stored line hold
        // them trimmed. Result 0 shows that adding does not end the window, since Escape still had
        // to close it.
        const int result = run(&w, [](QWidget *d) {
            answerPopup(QStringLiteral("  Music  "), QStringLiteral(" /mmc/mmca1/Music "));
            choose(d, Add);
        });
        QCOMPARE(result, 0);
        QCOMPARE(rows(&w), QStringList{"Music -> /mmc/mmca1/Music"});
        QCOMPARE(TestFile::read(listPath()), QByteArray("Music||/mmc/mmca1/Music\n"));
    }

    // Lines the list does not show stay byte for byte; the new bookmark goes last.
    void addKeepsTheLineThatStartsWithSeparators()
    {
        writeList("A||/a\n||/orphan\nplain\n");
        ZBookmarks w(true);
        run(&w, [](QWidget *d) {
            answerPopup(QStringLiteral("B"), QStringLiteral("/b"));
            choose(d, Add);
        });
        QCOMPARE(TestFile::read(listPath()), QByteArray("A||/a\n||/orphan\nplain\nB||/b\n"));
    }

    // A taken name asks to change it; yes reopens the popup with an empty name and
    // the path typed before, no gives up.
    void duplicateNameAsksForAnother()
    {
        writeList("Music||/mmc/mmca1/Music\n");
        ZBookmarks w(true);
        QStringList seen;
        run(&w, [&seen](QWidget *d) {
            // Two steps wait in a row: this one answers the popup, the next one the question which
            // that answer raises. The question's step in turn queues the answer for the reopened
            // popup before its own F10.
            answerPopup(QStringLiteral("Music"), QStringLiteral("/ezxlocal/Music"));
            KeyDriver::whenDialogRuns([&seen](QWidget *question) {
                // The name is checked before the cast below: a failed QCOMPARE leaves the lambda,
                // so a dialog with another name is not treated as a ZMessageDlg.
                QCOMPARE(question->objectName(), QStringLiteral("dlgw"));
                QCOMPARE(static_cast<ZMessageDlg *>(question)->text(), zUtils->msg(IDS_BOOKMARKS_EXISTS));
                // "music" is accepted beside "Music", so names that differ in case count as
                // different.
                answerPopup(QStringLiteral("music"), QStringLiteral("/ezxlocal/Music"), &seen);
                KeyDriver::click(question, Qt::Key_F10);
            });
            choose(d, Add);
        });
        QCOMPARE(seen, (QStringList{QString(), "/ezxlocal/Music"}));
        QCOMPARE(TestFile::read(listPath()), QByteArray("Music||/mmc/mmca1/Music\nmusic||/ezxlocal/Music\n"));

        // The same window runs a second time. Escape on the question drops the add, so both the
        // file and the two rows stay as the first run left them.
        run(&w, [](QWidget *d) {
            answerPopup(QStringLiteral("Music"), QStringLiteral("/x"));
            KeyDriver::answerNextDialog(Qt::Key_Escape);
            choose(d, Add);
        });
        QCOMPARE(TestFile::read(listPath()), QByteArray("Music||/mmc/mmca1/Music\nmusic||/ezxlocal/Music\n"));
        QCOMPARE(rows(&w).size(), 2);
    }

    void blankFieldsKeepThePopupOpen()
    {
        ZBookmarkProps props(QString(), QString(), false);
        KeyDriver::whenDialogRuns([&props](QWidget *popup) {
            fill(popup, "zleName", QStringLiteral("name"));
            // Spaces alone count as blank: Return must leave the popup running. The second Return,
            // with a real path, accepts it, and "\t/p " comes out as "/p".
            fill(popup, "zlePath", QStringLiteral("   "));
            KeyDriver::click(popup, Qt::Key_Return);
            QVERIFY(props.isVisible());
            fill(popup, "zlePath", QStringLiteral("\t/p "));
            KeyDriver::click(popup, Qt::Key_Return);
        });
        QCOMPARE(props.exec(), int(QDialog::Accepted));
        QCOMPARE(props.name, QStringLiteral("name"));
        QCOMPARE(props.path, QStringLiteral("/p"));
    }

    // Text the list's line cannot hold is refused with a notice; the popup stays
    // open with what was entered, and takes the corrected text.
    void refusedTextKeepsThePopupOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // Chooses paste() over fill() for both fields; the rows with line breaks and control
        // characters use it.
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<int>("message");
        // Stored as it stands, "a||b" with path "/p" would give the line "a||b||/p", which reads
        // back as name "a" and path "b||/p".
        QTest::newRow("|| in the name") << "a||b" << "/p" << false << int(IDS_BOOKMARKS_NAME_SEPARATOR);
        QTest::newRow("|| alone") << "||" << "/p" << false << int(IDS_BOOKMARKS_NAME_SEPARATOR);
        // Written out unchecked, this would become two lines, "n||/p2" and "Injected||/etc", and
        // so a second bookmark.
        QTest::newRow("line break in the path") << "n" << "/p2\nInjected||/etc" << true << int(IDS_TEXT_CONTROL_CHARS);
        QTest::newRow("line break in the name") << "Mu\nsic" << "/p" << true << int(IDS_TEXT_CONTROL_CHARS);
        QTest::newRow("carriage return") << "n" << "/p\r/q" << true << int(IDS_TEXT_CONTROL_CHARS);
        // The literal is split because a hex escape takes in every hex digit that follows: "\x01b"
        // would be the single character 0x1b.
        QTest::newRow("other control character") << "a\x01" "b" << "/p" << true << int(IDS_TEXT_CONTROL_CHARS);
        QTest::newRow("line separator") << "n" << QString::fromUtf8("/p\u2028q") << true << int(IDS_TEXT_CONTROL_CHARS);
    }
    void refusedTextKeepsThePopupOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, pasted);
        QFETCH(int, message);
        ZBookmarkProps props(QString(), QString(), false);
        QString notice;
        QString heldName, heldPath;
        bool open = false;
        KeyDriver::whenDialogRuns([&](QWidget *popup) {
            (pasted ? paste : fill)(popup, "zleName", name);
            (pasted ? paste : fill)(popup, "zlePath", path);
            // Queued before F10, as that click does not return until the notice has been closed.
            // What follows therefore sees the popup as the refusal left it.
            noteNotice(&notice);
            KeyDriver::click(popup, Qt::Key_F10);
            open = props.isVisible();
            // The fields are read before the corrected text replaces them, to show that the
            // refused text was neither cleared nor altered.
            heldName = popup->findChild<ZLineEdit *>(QStringLiteral("zleName"))->text();
            heldPath = popup->findChild<ZLineEdit *>(QStringLiteral("zlePath"))->text();
            fill(popup, "zleName", QStringLiteral("ok"));
            // A tab inside the path is accepted and kept, unlike the other control characters
            // tried here; blankFieldsKeepThePopupOpen shows one at the edge being trimmed.
            paste(popup, "zlePath", QStringLiteral("/ok\tdir"));
            KeyDriver::click(popup, Qt::Key_F10);
        });
        QCOMPARE(props.exec(), int(QDialog::Accepted));
        QCOMPARE(notice, zUtils->msg(MessageId(message)));
        QVERIFY(open);
        QCOMPARE(heldName, name);
        QCOMPARE(heldPath, path);
        QCOMPARE(props.name, QStringLiteral("ok"));
        QCOMPARE(props.path, QStringLiteral("/ok\tdir"));
    }

    // A pasted path with a line break never reaches the list: no junk line and no
    // bookmark the user never made.
    void pastedLineBreakLeavesTheListAlone()
    {
        writeList("A||/a\n");
        ZBookmarks w(true);
        QString notice;
        run(&w, [&notice](QWidget *d) {
            KeyDriver::whenDialogRuns([&notice](QWidget *popup) {
                fill(popup, "zleName", QStringLiteral("B"));
                paste(popup, "zlePath", QStringLiteral("/p2\nInjected||/etc"));
                noteNotice(&notice);
                KeyDriver::click(popup, Qt::Key_F10);
                // The refusal leaves the popup open with the bad path still in it, so Escape is
                // needed to give up the add and get back to the window.
                KeyDriver::click(popup, Qt::Key_Escape);
            });
            choose(d, Add);
        });
        QCOMPARE(notice, zUtils->msg(IDS_TEXT_CONTROL_CHARS));
        QCOMPARE(TestFile::read(listPath()), QByteArray("A||/a\n"));
        QCOMPARE(rows(&w), QStringList{"A -> /a"});
    }

    // A list that is a symbolic link stays one; the file it leads to gets the change.
    void linkedListIsWrittenThroughTheLink()
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
        const QString real = dir.filePath(QStringLiteral("elsewhere/real.lst"));
        QVERIFY(TestFile::write(real, "A||/a\n"));
        QVERIFY(QFile::link(real, listPath()));
        ZBookmarks w(true);
        run(&w, [](QWidget *d) {
            answerPopup(QStringLiteral("B"), QStringLiteral("/b"));
            choose(d, Add);
        });
        // A save that put a new file in the link's place would leave the bookmark out of the real
        // file and lose the link; this line and the next rule out both.
        QCOMPARE(QFileInfo(listPath()).symLinkTarget(), real);
        QCOMPARE(TestFile::read(real), QByteArray("A||/a\nB||/b\n"));
        // A save must leave no file behind under the real list's name plus "_", the twin that
        // unsavedChangesAreReported blocks.
        QVERIFY(!QFile::exists(real + QLatin1Char('_')));
        // Removes the link itself, not the file it leads to.
        QVERIFY(QFile::remove(listPath()));
    }

    // A list that cannot be written: the user is told, and the window shows what
    // is stored, for add, edit and delete alike.
    void unsavedChangesAreReported_data()
    {
        QTest::addColumn<int>("item");
        // Names the obstacle that the test sets up. The "twin" is the path of the list with "_"
        // added; a save is expected to fail when that path is taken.
        QTest::addColumn<QString>("blocker");
        QTest::newRow("add, list is a folder") << int(Add) << "folder";
        QTest::newRow("add, twin blocked") << int(Add) << "twin";
        QTest::newRow("edit, twin blocked") << int(Edit) << "twin";
        QTest::newRow("delete, twin blocked") << int(Delete) << "twin";
        QTest::newRow("add, unreadable list") << int(Add) << "unreadable";
        // Opening a pipe for reading normally waits for a writer, so this row also shows that the
        // window does not hang on such a list.
        QTest::newRow("add, list is a FIFO") << int(Add) << "fifo";
        QTest::newRow("add, read-only folder") << int(Add) << "read-only";
        QTest::newRow("edit, read-only folder") << int(Edit) << "read-only";
        QTest::newRow("delete, read-only folder") << int(Delete) << "read-only";
    }
    void unsavedChangesAreReported()
    {
        QFETCH(int, item);
        QFETCH(QString, blocker);
        const QString twin = listPath() + QLatin1Char('_');
        const bool folder = blocker == QLatin1String("folder");
        const bool fifo = blocker == QLatin1String("fifo");
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bookmarks.lst")));
        else if (fifo)
            QVERIFY(::mkfifo(QFile::encodeName(listPath()).constData(), 0600) == 0);
        else
            writeList("A||/a\n");
        // The twin cannot be cleared away: a folder with something in it.
        if (blocker == QLatin1String("twin"))
            QVERIFY(QDir().mkpath(twin + QStringLiteral("/inside")));
        // Mode 0200 allows writing but not reading. An add that took the unreadable list for an
        // empty one could overwrite it, and "A||/a" would be lost.
        if (blocker == QLatin1String("unreadable"))
            QVERIFY(::chmod(QFile::encodeName(listPath()).constData(), 0200) == 0);
        // Mode 0555 leaves the list itself writable, but no new file can be made beside it, so the
        // twin cannot be created.
        if (blocker == QLatin1String("read-only"))
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
        QStringList before;
        QString notice;
        {
            // The rows that take away permissions prove something only if the process is bound by
            // them, so this is checked before the window reads the list.
            PermissionBitsBind bits;
            QVERIFY(bits.binding());
            // A folder, a pipe and an unreadable file show as an empty list. With a blocked twin
            // or a read-only folder the list can still be read, so its row is there before and
            // after the failed change.
            const bool readable = !folder && !fifo && blocker != QLatin1String("unreadable");
            before = readable ? QStringList{"A -> /a"} : QStringList();
            ZBookmarks w(true);
            QCOMPARE(rows(&w), before);
            run(&w, [&](QWidget *d) {
                // Delete opens no popup. An answer queued for one would be spent on the notice
                // instead.
                if (item != Delete)
                    answerPopup(QStringLiteral("B"), QStringLiteral("/b"));
                noteNotice(&notice);
                choose(d, item);
            });
            // Still the rows from before: a change that was not stored must not show in the
            // window.
            QCOMPARE(rows(&w), before);
        }
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QCOMPARE(notice, zUtils->msg(IDS_BOOKMARKS_SAVE_ERROR));
        if (folder) {
            QVERIFY(QDir(listPath()).removeRecursively());
        } else if (fifo) {
            // The pipe must still be a pipe and not have been replaced by a plain file.
            struct stat st;
            QVERIFY(::stat(QFile::encodeName(listPath()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
            QVERIFY(QFile::remove(listPath()));
        } else {
            // Makes the list readable again for the check below; the unreadable row needs this.
            QVERIFY(::chmod(QFile::encodeName(listPath()).constData(), 0600) == 0);
            QCOMPARE(TestFile::read(listPath()), QByteArray("A||/a\n"));
        }
        // Clears the blocking folder and does nothing where there is none. It does not remove a
        // plain file, so a twin left over from a failed save is caught by the next check.
        QDir(twin).removeRecursively();
        QVERIFY(!QFile::exists(twin));
    }

    // The direct add tells the same instead of calling the name taken.
    void directAddToAListThatCannotBeWritten()
    {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bookmarks.lst")));
        QString notice;
        // Only the name is typed, as the popup already holds the path given to
        // addBookmarkByButton. No key follows the notice, so the add has to end by itself after
        // the failure.
        KeyDriver::whenDialogRuns([&notice](QWidget *popup) {
            fill(popup, "zleName", QStringLiteral("docs"));
            noteNotice(&notice);
            KeyDriver::click(popup, Qt::Key_F10);
        });
        ZBookmarks direct(false);
        direct.addBookmarkByButton(QString(), QStringLiteral("/ezxlocal/docs"));
        QCOMPARE(notice, zUtils->msg(IDS_BOOKMARKS_SAVE_ERROR));
        QVERIFY(QFileInfo(listPath()).isDir());
        QVERIFY(QDir(listPath()).removeRecursively());
    }

    void editRewritesInPlace()
    {
        // "B" is there twice on purpose. The file is matched by name, so both lines become
        // "Bee||/mmc/mmca1/bee", while in the window only the chosen row changes and the last one
        // still reads "B -> /b2".
        writeList("A||/a\nB||/b\nC||/c\nB||/b2\n");
        ZBookmarks w(true);
        QStringList seen;
        run(&w, [&seen](QWidget *d) {
            // The cursor starts on the first row, so one Down reaches "B". What seen holds shows
            // that the popup opens with that row's own name and path.
            KeyDriver::click(d, Qt::Key_Down);
            answerPopup(QStringLiteral("Bee"), QStringLiteral("/mmc/mmca1/bee"), &seen);
            choose(d, Edit);
        });
        QCOMPARE(seen, (QStringList{"B", "/b"}));
        QCOMPARE(TestFile::read(listPath()), QByteArray("A||/a\nBee||/mmc/mmca1/bee\nC||/c\nBee||/mmc/mmca1/bee\n"));
        QCOMPARE(rows(&w), (QStringList{"A -> /a", "Bee -> /mmc/mmca1/bee", "C -> /c", "B -> /b2"}));
    }

    void deleteDropsEveryLineButOnlyTheRow()
    {
        writeList("A||/1\nB||/b\nplain\nA||/2\n");
        ZBookmarks w(true);
        // Deletes the first row without a question. Both lines named "A" leave the file, but only
        // the row under the cursor leaves the window, so "A -> /2" is still shown.
        run(&w, [](QWidget *d) { choose(d, Delete); });
        QCOMPARE(TestFile::read(listPath()), QByteArray("B||/b\nplain\n"));
        QCOMPARE(rows(&w), (QStringList{"B -> /b", "A -> /2"}));
    }

    // As many bookmarks as a list within the size read can hold: the window
    // opens, goes to the last row and deletes it without making a row per
    // bookmark (rows come from a source, made when first drawn), and the rows
    // share one picture per kind.
    void largeListStaysFast()
    {
        // Each line takes 5 bytes, so the file comes to 4,000,000 bytes.
        constexpr int count = 800000;
        QByteArray data;
        for (int i = 0; i < count - 1; ++i)
            data += "c||d\n";
        const QByteArray kept = data;
        // The last line needs a name of its own: a delete drops all lines of that name, so another
        // "c" here would empty the whole file. The copy in kept is not touched by this append.
        data += "z||e\n";
        writeList(data);
        Watchdog watchdog("a bookmarks window of 800,000 rows", std::chrono::seconds(200));
        ZBookmarks w(true);
        auto *list = w.findChild<ZListBox *>();
        QVERIFY(list->source());
        QCOMPARE(list->count(), count);
        // Equal cache keys mean that the rows share one pixmap instead of each holding its own.
        QCOMPARE(list->item(0)->pixmap(0).cacheKey(), list->item(count - 1)->pixmap(0).cacheKey());
        QCOMPARE(list->item(1)->subLine(1, 0).pixmap.cacheKey(), list->item(3)->subLine(1, 0).pixmap.cacheKey());
        run(&w, [list](QWidget *d) {
            KeyDriver::click(list, Qt::Key_End);
            QCOMPARE(list->currentItem(), count - 1);
            choose(d, Delete);
        });
        QCOMPARE(list->count(), count - 1);
        // With the last row gone the cursor moves to the new last one, index 799,998, and
        // selectedPath follows it to "d".
        QCOMPARE(list->currentItem(), count - 2);
        QCOMPARE(w.selectedPath, QStringLiteral("d"));
        QCOMPARE(TestFile::read(listPath()), kept);
    }

    void openChoices_data()
    {
        QTest::addColumn<bool>("throughMenu");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("select key, yes") << false << int(Qt::Key_F10) << 1;
        QTest::newRow("select key, no") << false << int(Qt::Key_Escape) << 0;
        // The answer is not used in this row, as Open from the menu raises no question.
        QTest::newRow("menu, no question") << true << 0 << 1;
    }
    void openChoices()
    {
        QFETCH(bool, throughMenu);
        QFETCH(int, answer);
        QFETCH(int, result);
        writeList("A||/a\nB||/mmc/mmca1/b\n");
        ZBookmarks w(true);
        const int got = run(&w, [=](QWidget *d) {
            KeyDriver::click(d, Qt::Key_Down);
            if (throughMenu) {
                choose(d, Open);
            } else {
                // On "no" the window stays open and the Escape sent by run() ends it with 0; on
                // "yes" it closes itself with 1.
                KeyDriver::answerNextDialog(answer);
                KeyDriver::click(d, Qt::Key_Return);
            }
        });
        QCOMPARE(got, result);
        // Holds in all three rows, the refused one too: selectedPath alone does not tell that a
        // bookmark was opened, the result of exec() does.
        QCOMPARE(w.selectedPath, QStringLiteral("/mmc/mmca1/b"));
    }

    void directAddChecksTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new name") << QByteArray("A||/a\n") << false << QByteArray("A||/a\ndocs||/ezxlocal/docs\n");
        // A line without "||" gives no row in the window, yet its text still takes the name:
        // "docs" is refused and the bookmark is stored as "d2".
        QTest::newRow("taken by a line without ||")
            << QByteArray("docs\n") << true << QByteArray("docs\nd2||/ezxlocal/docs\n");
    }
    void directAddChecksTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, taken);
        QFETCH(QByteArray, after);
        writeList(before);
        QStringList seen;
        KeyDriver::whenDialogRuns([&seen, taken](QWidget *popup) {
            seen << popup->findChild<ZLineEdit *>(QStringLiteral("zlePath"))->text();
            fill(popup, "zleName", QStringLiteral("docs"));
            if (taken) {
                // Queued only when the name is taken, since no question comes up otherwise. The
                // answer for the reopened popup must wait before F10 brings that popup up.
                KeyDriver::whenDialogRuns([](QWidget *question) {
                    answerPopup(QStringLiteral("d2"), QStringLiteral("/ezxlocal/docs"));
                    KeyDriver::click(question, Qt::Key_F10);
                });
            }
            KeyDriver::click(popup, Qt::Key_F10);
        });
        ZBookmarks direct(false);
        direct.addBookmarkByButton(QString(), QStringLiteral("/ezxlocal/docs"));
        QCOMPARE(seen, QStringList{"/ezxlocal/docs"});
        QCOMPARE(TestFile::read(listPath()), after);
    }
};

// Builds the application object and runs the private slots, with the _data functions supplying
// their rows. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(tst_ZBookmarks)
#include "tst_ZBookmarks.moc"
