/*
 * Drives the two-panel file manager window with simulated key presses and checks folders on disk,
 * panel state and the dialogs that ran. Before each test and each data row, init() builds fresh
 * folders and settings and a new window, with panel 1 in "left", panel 2 in "right" and the cursor
 * on file.txt. A dialog runs its own event loop inside the key call that opened it, so whatever
 * answers it (a Recorder, a KeyDriver handler or a DialogScript) must be in place before the key
 * is sent. Key timing is real time measured against holdMs, so the waits between press and release
 * decide which command runs.
 */
#include "FileBrowser.h"
#include "KeyDriver.h"
#include "MenuDriver.h"
#include "OddNames.h"
#include "OrvaneFixture.h"
#include "operations/DialogScript.h"
#include "ZAppInfoArea.h"
#include "ZFileName.h"
#include "ZHoldKey.h"
#include "ZLineEdit.h"
#include "ZMessageDlg.h"
#include "ZOptionsMenu.h"
#include "ZRunningDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {
// The fixture's folder takes the place of %1, so the panels start in the "left" and "right"
// folders that init() creates.
const char panels[] = "[General]\nTwoPanels = 1\n[Panel1]\nDefault = %1/left\n[Panel2]\nDefault = %1/right\n";
// Tests wait a multiple of this: holdMs * 2 is 300 ms, clearly a long press, while holdMs / 4 is
// 37 ms and still a short one. Lowering it narrows the margin on a slow machine.
constexpr int holdMs = 150;

// Gives the class name, and for a message box also a colon and its text. Checks therefore compare
// with startsWith: "ZMessageDlg:" plus the start of a message, or just a class name such as
// "ZHelpDialog".
QString describe(QWidget *d)
{
    const QString cls = QString::fromLatin1(d->metaObject()->className());
    if (auto *m = qobject_cast<ZMessageDlg *>(d))
        return cls + QLatin1Char(':') + m->text();
    return cls;
}

// Answers every dialog that runs with the right soft key (the left one where
// the right one does nothing) and records which ran.
class Recorder : public QObject
{
public:
    // One describe() text per dialog, in the order they ran.
    QStringList seen;
    explicit Recorder(QObject *parent = nullptr)
        : QObject(parent)
    {
        // Polling works because the timer also fires in the nested event loop of a running dialog,
        // while the test itself is still stuck inside the key call that opened it.
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this] {
            QWidget *d = ZRunningDialogs::top();
            // A dialog is taken once: later ticks that still find the same one on top leave it
            // alone, so its count in seen stays at one.
            if (!d || !d->isVisible() || d == m_last)
                return;
            // Noted and described before the clicks, since a click may close the dialog and end
            // its life.
            m_last = d;
            seen << describe(d);
            KeyDriver::click(d, Qt::Key_Escape);
            if (d->isVisible())
                KeyDriver::click(d, Qt::Key_F10);
        });
        t->start(5);
    }

private:
    // A QPointer turns null when its dialog is destroyed, so a new dialog that happens to get the
    // same address is still recorded and answered.
    QPointer<QWidget> m_last;
};
}

class tst_OrvaneKeys : public QObject
{
    Q_OBJECT
    OrvaneFixture fx;
    // Declared after the fixture, so it is destroyed first: the window goes while its folders
    // still exist.
    QScopedPointer<Orvane> w;

    // Follows the active side, so after a switch to the right panel the same call means the other
    // browser. Tests that care which side is active compare with panel1 or panel2 directly.
    FileBrowser *panel() const { return w->activeBrowser; }
    // Searches all entries by their exact name and takes the first match. QFAIL leaves only this
    // helper: the test is marked as failed, but the caller goes on with the cursor where it was.
    void cursorOn(const QString &name)
    {
        for (int i = 0; i < panel()->count(); ++i) {
            if (panel()->itemName(i) == name) {
                panel()->setCurrentItem(i);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no entry ") + name));
    }

private slots:
    // Qt Test calls this before every test function and every data row, so rows may delete files
    // or change folders freely.
    void init()
    {
        // The old window goes first, before the fixture replaces the folders and settings it was
        // using.
        w.reset();
        fx.reset(panels);
        fx.mkdir("left/a");
        fx.mkdir("right");
        fx.write("left/file.txt", "text");
        zUtils->HoldTime = holdMs;
        w.reset(fx.window());
        // A widget reports hasFocus() only inside the active window, which
        // leftAndRightSwitchPanels() relies on.
        QApplication::setActiveWindow(w.data());
        // Gives the history window a folder to offer; the "history" row of
        // panelFolderIsTheFolderShown() ends up in it.
        panel()->addToHistory(fx.path("right"));
        cursorOn(QStringLiteral("file.txt"));
    }
    void cleanupTestCase() { w.reset(); }

    // A hold-timed key acts at its release only: short before the hold time has
    // passed, long after it; nothing happens when the time passes.
    void holdTimedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("longPress");
        QTest::addColumn<QString>("dialog");
        // With -1 only the class name is compared. Otherwise the message's text up to its first %1
        // is added: the "5 copy" row expects "ZMessageDlg:" and then the words of
        // IDS_COPY_Q_AMOUNT before the amount. A message without %1 is compared whole.
        QTest::addColumn<int>("message");
        QTest::newRow("1 attributes") << int(Qt::Key_1) << false << "ZNumPickerDlg" << -1;
        QTest::newRow("1+ help") << int(Qt::Key_1) << true << "ZHelpDialog" << -1;
        QTest::newRow("2 properties") << int(Qt::Key_2) << false << "ZMessageDlg" << -1;
        QTest::newRow("5 copy") << int(Qt::Key_5) << false << "ZMessageDlg" << int(IDS_COPY_Q_AMOUNT);
        QTest::newRow("5+ copy under a new name") << int(Qt::Key_5) << true << "ZSingleCaptureDlg" << -1;
        QTest::newRow("6 move") << int(Qt::Key_6) << false << "ZMessageDlg" << int(IDS_MOVE_Q_AMOUNT);
        QTest::newRow("6+ rename") << int(Qt::Key_6) << true << "ZSingleCaptureDlg" << -1;
        QTest::newRow("7 new folder") << int(Qt::Key_7) << false << "ZSingleCaptureDlg" << -1;
        QTest::newRow("9 bookmarks") << int(Qt::Key_9) << false << "ZBookmarks" << -1;
        QTest::newRow("9+ add bookmark") << int(Qt::Key_9) << true << "ZMessageDlg" << int(IDS_BOOKMARKS_ADD_Q);
        QTest::newRow("CALL+ hide") << int(Qt::Key_F1) << true << "ZMessageDlg" << int(IDS_HIDEAPP_Q);
        QTest::newRow("C+ history") << int(Qt::Key_F3) << true << "ZSingleSelectDlg" << -1;
    }
    void holdTimedKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, longPress);
        QFETCH(QString, dialog);
        QFETCH(int, message);
        Recorder rec;
        KeyDriver::press(w.data(), key);
        // A long press waits 300 ms against a hold time of 150; a short one only lets pending
        // events run.
        QTest::qWait(longPress ? holdMs * 2 : 0);
        // Holds for the long rows too: the hold time has passed by now, and still nothing may have
        // opened.
        QVERIFY(rec.seen.isEmpty());
        KeyDriver::release(w.data(), key);
        // The text up to its first placeholder (the copy's amount and folder).
        const QString expected = message < 0 ? dialog
                                             : dialog + QLatin1Char(':')
                + zUtils->msg(MessageId(message)).section(QStringLiteral("%1"), 0, 0);
        // No wait is needed here: the dialog opened, was answered by the Recorder and closed
        // before the release returned.
        QCOMPARE(rec.seen.size(), 1);
        QVERIFY2(rec.seen.first().startsWith(expected), qPrintable(rec.seen.first()));
        // A hold left over here would make the next key's release count for the wrong key.
        QVERIFY(!ZHoldKey::of(w.data())->keyHeld());
        // The Recorder refuses what it is asked, so the copy and move rows must leave the file in
        // place and create nothing on the right.
        QVERIFY(QFile::exists(fx.path("left/file.txt")));
        QVERIFY(!QFile::exists(fx.path("right/file.txt")));
    }

    void holdTimedKeysWithoutDialogs()
    {
        Recorder rec;
        auto hold = [this](int key, bool longPress) {
            KeyDriver::press(w.data(), key);
            QTest::qWait(longPress ? holdMs * 2 : 0);
            KeyDriver::release(w.data(), key);
        };
        // Written after the window listed the folder, so new.txt can show up only once held 2 has
        // read the folder again.
        fx.write("left/new.txt", "n");
        hold(Qt::Key_2, true);
        QVERIFY(FileBrowserNames().contains(QStringLiteral("new.txt")));

        cursorOn(QStringLiteral("file.txt"));
        // With the cursor on a file, held 7 opens the folder that contains it in the other panel,
        // here "left" instead of "right", and the active side stays the same.
        hold(Qt::Key_7, true);
        QCOMPARE(w->panel2->currentDir, fx.path("left"));
        QCOMPARE(w->activeBrowser, w->panel1);

        QVERIFY(!w->getFullScreenMode());
        hold(Qt::Key_F1, false);
        QVERIFY(w->getFullScreenMode());

        // A short C goes up one level, from "left" to the fixture's top folder. The star after it
        // therefore selects everything there, not in "left".
        hold(Qt::Key_F3, false);
        QCOMPARE(panel()->currentDir, fx.tmp.path());
        hold(Qt::Key_Asterisk, false);
        QVERIFY(panel()->checkedListBox);
        QVERIFY(panel()->allSelected);
        QVERIFY(rec.seen.isEmpty());
    }

    void heldStarSelectsTheSameExtension()
    {
        fx.write("left/notes.txt", "n");
        fx.write("left/pic.png", "p");
        // Setting the folder again makes the panel list the two files just written.
        panel()->setDir(fx.path("left"));
        cursorOn(QStringLiteral("file.txt"));
        KeyDriver::press(w.data(), Qt::Key_Asterisk);
        QTest::qWait(holdMs * 2);
        // The hold time has passed but the key is still down, so multi-select must not have
        // started yet.
        QVERIFY(!panel()->checkedListBox);
        KeyDriver::release(w.data(), Qt::Key_Asterisk);
        QVERIFY(panel()->checkedListBox);
        QStringList checked;
        for (int i = 0; i < panel()->count(); ++i) {
            if (panel()->itemChecked(i))
                checked << panel()->itemName(i);
        }
        // The entry under the cursor gives the extension: file.txt brings in notes.txt, while
        // pic.png and the folder "a" stay unchecked.
        QCOMPARE(checked, (QStringList{"file.txt", "notes.txt"}));
    }

    // The first key's hold ends with the first release: key 5 let go runs copy.
    void secondKeyWhileOneIsHeld()
    {
        Recorder rec;
        KeyDriver::press(w.data(), Qt::Key_2);
        KeyDriver::press(w.data(), Qt::Key_5);
        // 37 ms is below the hold time of 150, so key 5 counts as a short press and asks about the
        // copy instead of asking for a new name.
        QTest::qWait(holdMs / 4);
        KeyDriver::release(w.data(), Qt::Key_5);
        QCOMPARE(rec.seen.size(), 1);
        QVERIFY2(rec.seen.first().startsWith("ZMessageDlg:" + zUtils->msg(IDS_COPY_Q_AMOUNT).section("%1", 0, 0)),
                 qPrintable(rec.seen.first()));
        // Long enough for key 2 to count as held if its press still mattered. Its late release
        // must run neither of key 2's commands.
        QTest::qWait(holdMs * 2);
        KeyDriver::release(w.data(), Qt::Key_2);
        // A few ticks of the Recorder's 5 ms timer, so that a dialog opened late would still be
        // counted.
        QTest::qWait(30);
        QCOMPARE(rec.seen.size(), 1);
    }

    void pressKeysActAtThePress()
    {
        Recorder rec;
        KeyDriver::press(w.data(), Qt::Key_8);
        // The question has already been asked and answered when the press returns; no release has
        // been sent yet.
        QCOMPARE(rec.seen.size(), 1);
        QVERIFY2(rec.seen.first().startsWith(QStringLiteral("ZMessageDlg:")), qPrintable(rec.seen.first()));
        // A second press with no release in between asks again, unlike the hold-timed keys, which
        // wait for the release.
        KeyDriver::press(w.data(), Qt::Key_8, true);
        QCOMPARE(rec.seen.size(), 2);
        KeyDriver::release(w.data(), Qt::Key_8);
        KeyDriver::press(w.data(), Qt::Key_3);
        QCOMPARE(rec.seen.size(), 3);
        QVERIFY(rec.seen.last().startsWith(QStringLiteral("ZMessageDlg:")));
        KeyDriver::release(w.data(), Qt::Key_3);
        KeyDriver::press(w.data(), Qt::Key_0);
        QVERIFY(panel()->checkedListBox);
        KeyDriver::release(w.data(), Qt::Key_0);
        // Key 8 deletes, but the Recorder said no both times.
        QVERIFY(QFile::exists(fx.path("left/file.txt")));
    }

    // Key 4 runs no command: it only opens find by typing.
    void key4OpensOnlyTheFindLine()
    {
        Recorder rec;
        const QString dir = panel()->currentDir;
        const int row = panel()->currentItem();
        KeyDriver::click(w.data(), Qt::Key_4);
        QTest::qWait(30);
        QVERIFY(rec.seen.isEmpty());
        QCOMPARE(panel()->currentDir, dir);
        QCOMPARE(panel()->currentItem(), row);
        QVERIFY(!panel()->checkedListBox);
        QVERIFY(!ZHoldKey::of(w.data())->keyHeld());
        QCOMPARE(w->activeBrowser, w->panel1);
        QVERIFY(panel()->isFindOpen());
        // The model holds the rows on screen and count() all entries of the folder, so equal
        // numbers mean the open line has not narrowed anything yet.
        QCOMPARE(panel()->model()->rowCount(), panel()->count());
    }

    // Find by typing in a panel through its keys: what it shows, where the
    // cursor rests, and that no command key acts while the line is open.
    void findInAPanel_data()
    {
        // Steps are in the form playKeys() takes. The other columns are the rows on screen in
        // order, the entry under the cursor (empty if there is none) and whether the find line is
        // still open.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("open");
        // The full listing in the panel's own order, expected wherever the line has closed again
        // in the same folder.
        const QStringList all{"..", "a", "Notes.TXT", "file.txt", "photo 1.jpg"};
        // Case is ignored, so "TXT" finds file.txt too. The cursor stays on file.txt because that
        // entry is still shown.
        QTest::newRow("letters narrow") << QStringList{"TXT"} << QStringList{"Notes.TXT", "file.txt"} << "file.txt"
                                        << true;
        // Each digit stands for the letters on its phone key: 6, 6, 8 matches n, o, t, which only
        // Notes.TXT contains in a row.
        QTest::newRow("key 4, then keypad digits") << QStringList{"<4>", "668"} << QStringList{"Notes.TXT"}
                                                   << "Notes.TXT" << true;
        QTest::newRow("8 types, deleting nothing") << QStringList{"<4>", "8"}
                                                   << QStringList{"Notes.TXT", "file.txt", "photo 1.jpg"} << "file.txt"
                                                   << true;
        QTest::newRow("0 types a space") << QStringList{"<4>", "<0>"} << QStringList{"photo 1.jpg"} << "photo 1.jpg"
                                         << true;
        // 1, 5, 7, 4 reads as a dot, then j, p, g, so it finds ".jpg".
        QTest::newRow("1 stands for the dot") << QStringList{"<4>", "1574"} << QStringList{"photo 1.jpg"}
                                              << "photo 1.jpg" << true;
        QTest::newRow("Return keeps the cursor") << QStringList{"no", "<Ret>"} << all << "Notes.TXT" << false;
        // "t" leaves Notes.TXT, file.txt and photo 1.jpg with the cursor still on file.txt; Up
        // moves it to Notes.TXT, and Return keeps it there in the full list.
        QTest::newRow("Up, then Return") << QStringList{"t", "<Up>", "<Ret>"} << all << "Notes.TXT" << false;
        QTest::newRow("Escape puts it back") << QStringList{"no", "<Esc>"} << all << "file.txt" << false;
        QTest::newRow("the close key puts it back") << QStringList{"no", "<F2>"} << all << "file.txt" << false;
        QTest::newRow("nothing found") << QStringList{"zz"} << QStringList() << QString() << true;
        QTest::newRow("Return on nothing found") << QStringList{"zz", "<Ret>"} << all << "file.txt" << false;
        QTest::newRow("M stays the mute key") << QStringList{"m"} << all << "file.txt" << false;
        // 2 stands for a, b or c, and only the folder "a" has one of these. The first Return
        // closes the line on it, the second enters it; the folder is empty, so just ".." is
        // listed.
        QTest::newRow("Return twice opens the folder found") << QStringList{"<4>", "2", "<Ret>", "<Ret>"}
                                                             << QStringList{".."} << ".." << false;
    }
    void findInAPanel()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        QFETCH(bool, open);
        fx.write("left/Notes.TXT", "n");
        fx.write("left/photo 1.jpg", "p");
        panel()->setDir(fx.path("left"));
        cursorOn(QStringLiteral("file.txt"));
        Recorder rec;
        playKeys(steps);
        QStringList names;
        for (int r = 0; r < panel()->model()->rowCount(); ++r)
            names << panel()->itemName(panel()->rowOf(panel()->model()->index(r, 0)));
        QCOMPARE(names, shown);
        QCOMPARE(panel()->isFindOpen(), open);
        const int at = panel()->currentItem();
        // With nothing found there may be no current entry, and an empty name stands for that.
        QCOMPARE(at >= 0 && !names.isEmpty() ? panel()->itemName(at) : QString(), current);
        QVERIFY(rec.seen.isEmpty());
        QVERIFY(!panel()->checkedListBox);
        QCOMPARE(w->activeBrowser, w->panel1);
        // file.txt and the two files written above: the 8 typed into the line must not have
        // deleted any of them.
        QCOMPARE(QDir(fx.path("left")).entryList(QDir::Files).size(), 3);
        QVERIFY(w->isVisible());
    }

    // A command after the line closed acts on the entry found; in multi-select
    // on every checked entry, those the line left out too.
    void commandsActOnTheEntriesFound_data()
    {
        QTest::addColumn<QStringList>("steps");
        // What remains on disk, in QDir's default order: by name without regard to case, so "a"
        // comes before "Notes.TXT".
        QTest::addColumn<QStringList>("left");
        QTest::newRow("8 after Return") << QStringList{"no", "<Ret>", "<8>"}
                                        << QStringList{"a", "file.txt", "photo 1.jpg"};
        // "jpg" puts the cursor on photo 1.jpg. Once Return has brought the full list back, Up
        // reaches its neighbour file.txt, which was hidden during the find, and 8 deletes that.
        QTest::newRow("Return, Up, 8") << QStringList{"jpg", "<Ret>", "<Up>", "<8>"}
                                       << QStringList{"a", "Notes.TXT", "photo 1.jpg"};
        // Escape returns the cursor to file.txt, so this is what 8 deletes, not the Notes.TXT
        // found in between.
        QTest::newRow("8 after Escape") << QStringList{"no", "<Esc>", "<8>"}
                                        << QStringList{"a", "Notes.TXT", "photo 1.jpg"};
        // In multi-select the first Return closes the line, the next one checks.
        QTest::newRow("multi-select: two found and checked")
            << QStringList{"<0>", "fil", "<Ret>", "<Ret>", "no", "<Ret>", "<Ret>", "<8>"}
            << QStringList{"a", "photo 1.jpg"};
        // Only file.txt was checked. The single Return after "no" leaves the cursor on Notes.TXT
        // without checking it, and 8 goes by the checks, not the cursor.
        QTest::newRow("multi-select: Return only closes the line")
            << QStringList{"<0>", "fil", "<Ret>", "<Ret>", "no", "<Ret>", "<8>"}
            << QStringList{"a", "Notes.TXT", "photo 1.jpg"};
        // file.txt and photo 1.jpg get checked in two finds. The third one, 68 for "ot", is closed
        // by its only Return and checks nothing, so Notes.TXT survives.
        QTest::newRow("multi-select: checks stay through later finds")
            << QStringList{"<0>", "fil", "<Ret>", "<Ret>", "jpg", "<Ret>", "<Ret>", "<4>", "68", "<Ret>", "<8>"}
            << QStringList{"a", "Notes.TXT"};
    }
    void commandsActOnTheEntriesFound()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, left);
        fx.write("left/Notes.TXT", "n");
        fx.write("left/photo 1.jpg", "p");
        panel()->setDir(fx.path("left"));
        cursorOn(QStringLiteral("file.txt"));
        QString asked;
        // Set before the keys are played, since the question blocks inside the click on 8. The
        // left soft key says yes.
        KeyDriver::whenDialogRuns([&asked](QWidget *question) {
            asked = describe(question);
            KeyDriver::click(question, Qt::Key_F10);
        });
        playKeys(steps);
        QVERIFY2(asked.startsWith(QStringLiteral("ZMessageDlg:")), qPrintable(asked));
        // Retries for a while, so the deletion may finish after the last key has returned.
        QTRY_COMPARE(QDir(fx.path("left")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), left);
    }

    // Find by typing in a panel: its line takes Escape and the close key (the
    // program neither ends nor asks), and a command key after it acts on the
    // entry chosen.
    void findLineTakesEscapeAndTheCloseKey()
    {
        fx.write("left/Notes.TXT", "n");
        panel()->setDir(fx.path("left"));
        cursorOn(QStringLiteral("file.txt"));
        Recorder rec;
        auto type = [this](const QString &text) {
            for (const QChar c : text)
                KeyDriver::click(w.data(), Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        };
        // Started from a timer so that the keys arrive while exec() below is running. A failed
        // check returns from this lambda only, and the guard then still ends the loop instead of
        // leaving the test hanging.
        QTimer::singleShot(0, w.data(), [&] {
            // Had Escape reached the window, the loop would have ended with 0.
            const auto done = qScopeGuard([] { QCoreApplication::exit(7); });
            KeyDriver::click(w.data(), Qt::Key_4);
            type(QStringLiteral("TXT"));
            // file.txt and Notes.TXT, found without regard to case.
            QCOMPARE(panel()->model()->rowCount(), 2);
            KeyDriver::click(w.data(), Qt::Key_F2);
            QVERIFY(!panel()->isFindOpen());
            type(QStringLiteral("no"));
            QCOMPARE(panel()->model()->rowCount(), 1);
            KeyDriver::click(w.data(), Qt::Key_Escape);
            QVERIFY(!panel()->isFindOpen());
            QCOMPARE(panel()->itemName(panel()->currentItem()), QStringLiteral("file.txt"));
            type(QStringLiteral("notes"));
            // Key 2 types (a keypad's digit may come without a text); the
            // left soft key closes the line and opens the menu, whose
            // commands then act on the entry chosen.
            KeyDriver::click(w.data(), Qt::Key_2);
            // After "notes" the 2 would have to match a, b, c or 2, and Notes.TXT goes on with a
            // dot, so no row is left. Backspace brings it back before the menu opens.
            QCOMPARE(panel()->model()->rowCount(), 0);
            KeyDriver::click(w.data(), Qt::Key_Backspace);
            KeyDriver::click(w.data(), Qt::Key_F10);
            QVERIFY(!panel()->isFindOpen());
            QCOMPARE(panel()->state().highlighted, fx.path("left/Notes.TXT"));
            QVERIFY(w->optionsMenu->isVisible());
            // Closes the menu, so that no popup is left open when the loop ends.
            KeyDriver::click(w->optionsMenu, Qt::Key_Escape);
        });
        QCOMPARE(QCoreApplication::exec(), 7);
        QVERIFY(rec.seen.isEmpty());
        QVERIFY(w->isVisible());
    }

    // Checked entries stay checked while the panel is narrowed, and a command
    // acts on every checked entry, shown or not.
    void findKeepsTheCheckedEntries()
    {
        fx.write("left/b.jpg", "b");
        fx.write("left/c.jpg", "c");
        panel()->setDir(fx.path("left"));
        cursorOn(QStringLiteral("file.txt"));
        KeyDriver::click(w.data(), Qt::Key_0);
        QVERIFY(panel()->checkedListBox);
        // Set again so that the check lands on file.txt wherever key 0 left the cursor.
        cursorOn(QStringLiteral("file.txt"));
        KeyDriver::click(w.data(), Qt::Key_Return);
        KeyDriver::click(w.data(), Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
        // "j" finds b.jpg and c.jpg; the checked file.txt is now out of sight.
        QCOMPARE(panel()->model()->rowCount(), 2);
        KeyDriver::click(w.data(), Qt::Key_Down);
        KeyDriver::click(w.data(), Qt::Key_Return); // closes the line on c.jpg
        KeyDriver::click(w.data(), Qt::Key_Return); // checks it
        QVERIFY(!panel()->isFindOpen());
        QCOMPARE(panel()->model()->rowCount(), panel()->count());
        QStringList checked = panel()->state().checked;
        // Sorted so that the comparison does not depend on the order in which the checks are
        // reported.
        checked.sort();
        QCOMPARE(checked, QStringList({fx.path("left/c.jpg"), fx.path("left/file.txt")}));
        KeyDriver::click(w.data(), Qt::Key_4);
        KeyDriver::click(w.data(), Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        // Only b.jpg is on screen, and it is not checked: both checked entries are hidden at this
        // point and must still be reported.
        QCOMPARE(panel()->model()->rowCount(), 1);
        checked = panel()->state().checked;
        checked.sort();
        QCOMPARE(checked, QStringList({fx.path("left/c.jpg"), fx.path("left/file.txt")}));
    }

    void leftAndRightSwitchPanels()
    {
        KeyDriver::click(w.data(), Qt::Key_Right);
        QCOMPARE(w->activeBrowser, w->panel2);
        // The keyboard focus has to move along with activeBrowser, not just the pointer.
        QVERIFY(w->panel2->hasFocus());
        KeyDriver::click(w.data(), Qt::Key_Left);
        QCOMPARE(w->activeBrowser, w->panel1);
    }

    void pageKeysStopAtTheEnds()
    {
        // Names run from f00 to f79. With "..", "a" and file.txt the list has 83 entries, so the
        // last one is number 82.
        for (int i = 0; i < 80; ++i)
            fx.write(QStringLiteral("left/f%1").arg(i, 2, 10, QLatin1Char('0')), "x");
        panel()->setDir(fx.path("left"));
        const int n = panel()->count();
        panel()->setCurrentItem(0);
        KeyDriver::click(w.data(), Qt::Key_PageDown);
        const int page = panel()->currentItem();
        // One page must be more than a single row and less than the whole list, or the checks
        // below would prove nothing.
        QVERIFY(page > 1 && page < n - 1);
        // Together with the first press this makes 21 pages, which pass entry 82 if a page is at
        // least four rows. The presses left over must keep the cursor on the last entry.
        for (int i = 0; i < 20; ++i)
            KeyDriver::click(w.data(), Qt::Key_PageDown);
        QCOMPARE(panel()->currentItem(), n - 1);
        KeyDriver::click(w.data(), Qt::Key_PageUp);
        // From n - 1, a step of a single row would give n - 2, so a smaller number shows that a
        // whole page was moved.
        QVERIFY(panel()->currentItem() < n - 2);
        for (int i = 0; i < 20; ++i)
            KeyDriver::click(w.data(), Qt::Key_PageUp);
        QCOMPARE(panel()->currentItem(), 0);
    }

    // Long 9: the active panel's folder, not the entry under the cursor.
    void longNineAddsTheCurrentFolder()
    {
        cursorOn(QStringLiteral("a"));
        QString offered;
        // Two dialogs follow each other, and the second opens inside the click that answers the
        // first. Its handler is therefore set before that click.
        KeyDriver::whenDialogRuns([&offered](QWidget *question) {
            QCOMPARE(static_cast<ZMessageDlg *>(question)->title(), zUtils->msg(IDS_BOOKMARKS));
            KeyDriver::whenDialogRuns([&offered](QWidget *popup) {
                offered = popup->findChild<ZLineEdit *>(QStringLiteral("zlePath"))->text();
                QTest::keyClicks(popup->findChild<ZLineEdit *>(QStringLiteral("zleName"))->lineEdit(),
                                 QStringLiteral("Left"));
                KeyDriver::click(popup, Qt::Key_F10);
            });
            KeyDriver::click(question, Qt::Key_F10);
        });
        KeyDriver::press(w.data(), Qt::Key_9);
        QTest::qWait(holdMs * 2);
        KeyDriver::release(w.data(), Qt::Key_9);
        QCOMPARE(offered, fx.path("left"));
        // One bookmark is one line: the name typed, two bars, the path and a line break.
        QCOMPARE(fx.read("prog/bookmarks.lst"), "Left||" + fx.path("left").toUtf8() + "\n");
    }

    // Held 7 opens a folder named in bytes that are not UTF-8 in the other panel,
    // both from the folder's row and from a file inside it.
    void heldSevenOnAnOddlyNamedFolder_data() { OddNames::addRows(); }
    void heldSevenOnAnOddlyNamedFolder()
    {
        QFETCH(QByteArray, name);
        // The folder is made after the window listed "left", which is why setDir() follows before
        // the cursor can be put on it.
        const QByteArray folder = oddFolder(name);
        QVERIFY(TestFile::writeAt(folder + "/inside.txt", "x"));
        panel()->setDir(fx.path("left"));
        cursorOn(ZFileName::decode(name));
        holdKey(Qt::Key_7);
        // Compared as bytes, so a name that only looks right on screen but has lost its real bytes
        // would fail.
        QCOMPARE(ZFileName::encode(w->panel2->currentDir), folder);
        QCOMPARE(ZFileName::encode(zUtils->Panel2LastPath), folder);

        // Moves the other panel away first; otherwise the second half would pass on the result of
        // the first.
        w->panel2->setDir(fx.path("right"));
        panel()->setDir(ZFileName::decode(folder));
        cursorOn(QStringLiteral("inside.txt"));
        holdKey(Qt::Key_7);
        QCOMPARE(ZFileName::encode(w->panel2->currentDir), folder);
        QCOMPARE(w->activeBrowser, w->panel1);
    }

    // Long 9 inside such a folder stores its real bytes, and a line with them
    // opens it. A line break cannot be one line of the list: it is refused.
    void bookmarkOfAnOddlyNamedFolder_data() { OddNames::addRows(); }
    void bookmarkOfAnOddlyNamedFolder()
    {
        QFETCH(QByteArray, name);
        const QByteArray folder = oddFolder(name);
        // The list keeps one bookmark per line, so a name with a line break in it would be split
        // in two.
        const bool fits = !name.contains('\n');
        panel()->setDir(ZFileName::decode(folder));
        QString offered, notice;
        KeyDriver::whenDialogRuns([&](QWidget *question) {
            KeyDriver::whenDialogRuns([&](QWidget *popup) {
                offered = popup->findChild<ZLineEdit *>(QStringLiteral("zlePath"))->text();
                QTest::keyClicks(popup->findChild<ZLineEdit *>(QStringLiteral("zleName"))->lineEdit(),
                                 QStringLiteral("Odd"));
                if (!fits) {
                    // Set only for names that must be refused: the notice opens inside the click
                    // on the popup's left soft key below.
                    KeyDriver::whenDialogRuns([&notice](QWidget *n) {
                        notice = static_cast<ZMessageDlg *>(n)->text();
                        KeyDriver::click(n, Qt::Key_F10);
                    });
                }
                KeyDriver::click(popup, Qt::Key_F10);
                // A refused bookmark leaves its popup open, and it has to be closed for the key
                // release in holdKey() to return.
                if (popup->isVisible())
                    KeyDriver::click(popup, Qt::Key_Escape);
            });
            KeyDriver::click(question, Qt::Key_F10);
        });
        holdKey(Qt::Key_9);
        QCOMPARE(ZFileName::encode(offered), folder);
        if (!fits) {
            QCOMPARE(notice, zUtils->msg(IDS_TEXT_CONTROL_CHARS));
            // This text is what the fixture returns for a file that does not exist: the refusal
            // must not even create the list.
            QCOMPARE(fx.read("prog/bookmarks.lst"), QByteArray("<missing>"));
            return;
        }
        QCOMPARE(fx.read("prog/bookmarks.lst"), "Odd||" + folder + "\n");

        // A line written by hand, opened from the bookmarks window.
        fx.write("prog/bookmarks.lst", "Other||/nowhere\nHand||" + folder + "\n");
        panel()->setDir(fx.path("left"));
        KeyDriver::whenDialogRuns([](QWidget *bookmarks) {
            // Moves to the second line, "Hand". Opening "Other" by mistake would not lead to the
            // folder expected below.
            KeyDriver::click(bookmarks, Qt::Key_Down);
            MenuDriver::choose(bookmarks, bookmarks->findChild<ZOptionsMenu *>(), 0);
        });
        KeyDriver::click(w.data(), Qt::Key_9);
        QCOMPARE(ZFileName::encode(panel()->currentDir), folder);
    }

    // The close key asks in every window; no leaves everything as it was.
    void closeKeyAnsweredNo_data()
    {
        // Position in the options menu of the command that opens the window under test; -1 sends
        // the key to the main window itself.
        QTest::addColumn<int>("menuItem");
        QTest::newRow("main window") << -1;
        QTest::newRow("options dialog") << 2;
        QTest::newRow("bookmarks dialog") << 7;
    }
    void closeKeyAnsweredNo()
    {
        QFETCH(int, menuItem);
        QString asked;
        bool stillRunning = false;
        // Presses the close key in the given window and answers no. Directly afterwards it notes
        // whether that window still runs: a dialog must be on top again, and for the main window
        // no dialog may be running.
        auto closeKey = [&asked, &stillRunning](QWidget *window) {
            KeyDriver::whenDialogRuns([&asked](QWidget *question) {
                asked = describe(question);
                KeyDriver::click(question, Qt::Key_Escape);
            });
            KeyDriver::click(window, Qt::Key_F2);
            stillRunning = window->isVisible() && (ZRunningDialogs::top() == window || !ZRunningDialogs::top());
        };
        if (menuItem < 0) {
            closeKey(w.data());
        } else {
            // The dialog runs inside the Return that chooses it from the menu, so the close key
            // has to be tried from this handler. Escape then ends the dialog itself.
            KeyDriver::whenDialogRuns([&closeKey](QWidget *dlg) {
                closeKey(dlg);
                KeyDriver::click(dlg, Qt::Key_Escape);
            });
            KeyDriver::click(w.data(), Qt::Key_F10);
            // Walks down to the wanted item, at most 20 steps, so a menu without it makes the test
            // fail instead of looping forever.
            for (int i = 0; i < 20 && w->optionsMenu->currentIndex() != menuItem; ++i)
                KeyDriver::click(w->optionsMenu, Qt::Key_Down);
            KeyDriver::click(w->optionsMenu, Qt::Key_Return);
        }
        QCOMPARE(asked, QStringLiteral("ZMessageDlg:") + zUtils->msg(IDS_CLOSE_APP));
        QVERIFY(stillRunning);
        QVERIFY(w->isVisible());
        QVERIFY(!KeyDriver::topDialog());
        QCOMPARE(zUtils->Panel1Default, fx.path("left"));
    }

    void closeKeyAnsweredYesQuits()
    {
        // The key must arrive while exec() below is running, since only a running loop can be
        // ended by quitting.
        QTimer::singleShot(0, w.data(), [this] {
            KeyDriver::answerNextDialog(Qt::Key_F10);
            KeyDriver::click(w.data(), Qt::Key_F2);
        });
        // If yes does not end the program, the loop stops after five seconds with 7 and the
        // comparison with 0 fails.
        QTimer guard;
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        guard.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Each panel's folder as the rest of the program knows it (the copy's
    // destination, the folder of copy under a new name) is the folder the
    // panel shows, whichever way it got there.
    void panelFolderIsTheFolderShown_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("shown1");
        QTest::addColumn<QString>("shown2");
        for (const char *way : {"start", "Return", "C", "history", "bookmarks", "held 7", "AutoUpdate"}) {
            const QString w = QString::fromLatin1(way);
            // Panel 1 ends in "left" except for Return (inside S), history ("right") and bookmarks
            // ("left/a"). Panel 2 stays in "right" unless held 7 opens "left/a" there.
            const QString one = w == "Return" ? "left/S" : w == "history" ? "right" : w == "bookmarks" ? "left/a" : "left";
            QTest::newRow(way) << w << one << (w == "held 7" ? "left/a" : "right");
        }
    }
    void panelFolderIsTheFolderShown()
    {
        QFETCH(QString, way);
        QFETCH(QString, shown1);
        QFETCH(QString, shown2);
        fx.mkdir("left/S");
        fx.write("prog/bookmarks.lst", "A||" + fx.path("left/a").toUtf8() + "\n");
        zUtils->AutoUpdate = way == "AutoUpdate" ? 1 : 0;
        panel()->setDir(fx.path("left"));
        auto hold = [this](int key) {
            KeyDriver::press(w.data(), key);
            QTest::qWait(holdMs * 2);
            KeyDriver::release(w.data(), key);
        };
        // Most ways first enter S, and those other than "Return" leave it again with C below. A
        // program that remembered S as the panel's folder would be caught by the path checks at
        // the end.
        if (way != "start" && way != "held 7") {
            cursorOn(QStringLiteral("S"));
            KeyDriver::click(w.data(), Qt::Key_Return);
            QCOMPARE(panel()->currentDir, fx.path("left/S"));
        }
        if (way != "start" && way != "held 7" && way != "Return")
            KeyDriver::click(w.data(), Qt::Key_F3);
        if (way == "history") {
            KeyDriver::answerNextDialog(Qt::Key_Return);
            hold(Qt::Key_F3);
        } else if (way == "bookmarks") {
            KeyDriver::whenDialogRuns([](QWidget *d) {
                KeyDriver::click(d, Qt::Key_Down);
                MenuDriver::choose(d, d->findChild<ZOptionsMenu *>(), 0);
            });
            KeyDriver::click(w.data(), Qt::Key_9);
        } else if (way == "held 7") {
            cursorOn(QStringLiteral("a"));
            hold(Qt::Key_7);
        } else if (way == "AutoUpdate") {
            // Switches away and back, so that with AutoUpdate on both panels become active once
            // and panel 1 is active again at the end.
            KeyDriver::click(w.data(), Qt::Key_Right);
            KeyDriver::click(w.data(), Qt::Key_Left);
        }
        QVERIFY(!KeyDriver::topDialog());
        QCOMPARE(w->panel1->currentDir, fx.path(shown1));
        QCOMPARE(w->panel2->currentDir, fx.path(shown2));
        // The browser's own folder and the path kept in zUtils are separate values; both must
        // agree with what is expected.
        QCOMPARE(zUtils->panel1Path(), fx.path(shown1));
        QCOMPARE(zUtils->panel2Path(), fx.path(shown2));
        QCOMPARE(w->activeBrowser, w->panel1);
        QCOMPARE(w->infoArea->text(1), fx.path(shown1));
    }

    // Copy under a new name (5 held) copies into the folder on screen: after
    // entering S and coming back, a name that exists in S leaves S alone; right
    // after the start it works at all.
    void copyUnderANewNameIntoTheFolderShown_data()
    {
        QTest::addColumn<bool>("visitS");
        QTest::newRow("after Return and C") << true;
        QTest::newRow("right after the start") << false;
    }
    void copyUnderANewNameIntoTheFolderShown()
    {
        QFETCH(bool, visitS);
        fx.mkdir("left/S");
        // Has the same name as the copy to come. If the copy still went into S, this content would
        // be at risk.
        fx.write("left/S/x", "precious");
        panel()->setDir(fx.path("left"));
        if (visitS) {
            cursorOn(QStringLiteral("S"));
            KeyDriver::click(w.data(), Qt::Key_Return);
            KeyDriver::click(w.data(), Qt::Key_F3);
            QCOMPARE(panel()->currentDir, fx.path("left"));
        }
        cursorOn(QStringLiteral("file.txt"));
        DialogScript script;
        script.on("", [](QWidget *d) {
            auto *edit = d->findChild<QLineEdit *>();
            // Removes whatever name the dialog suggests, so that exactly "x" is entered.
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("x"));
            KeyDriver::click(d, Qt::Key_Return);
        });
        script.answer("zmd", Qt::Key_Return);
        KeyDriver::press(w.data(), Qt::Key_5);
        QTest::qWait(holdMs * 2);
        KeyDriver::release(w.data(), Qt::Key_5);
        // The names of the dialogs that ran, in order. An answer for "zmd" is prepared above, but
        // none may be needed, since "left" has no x yet.
        QCOMPARE(script.names(), (QStringList{"", "zpd"}));
        QVERIFY(!KeyDriver::topDialog());
        QCOMPARE(fx.read("left/S/x"), QByteArray("precious"));
        QCOMPARE(fx.read("left/x"), QByteArray("text"));
        // The source must still be there: this is a copy, not a move.
        QCOMPARE(fx.read("left/file.txt"), QByteArray("text"));
        QVERIFY(FileBrowserNames().contains(QStringLiteral("x")));
    }

private:
    // A long press with a short hold time, for tests that hold keys many times.
    void holdKey(int key)
    {
        // Shortens the hold time to 30 ms and holds the key for 60, so each call costs little. The
        // value of init() is put back afterwards for presses that follow in the same test.
        zUtils->HoldTime = holdMs / 5;
        KeyDriver::press(w.data(), key);
        QTest::qWait(holdMs * 2 / 5);
        KeyDriver::release(w.data(), key);
        zUtils->HoldTime = holdMs;
    }
    // A folder inside the left one, named by bytes.
    QByteArray oddFolder(const QByteArray &name) const
    {
        // Joined as bytes, not as a QString, so that names which are not valid UTF-8 reach the
        // file system unchanged.
        const QByteArray folder = QFile::encodeName(fx.path("left")) + '/' + name;
        // Also fails if the folder already exists. qFatal ends the whole test program, because a
        // check would only leave this helper and the test would go on without its folder.
        if (::mkdir(folder.constData(), 0755) != 0)
            qFatal("cannot make %s", folder.constData());
        return folder;
    }
    // Plays steps on the window: "<Name>" is one key, anything else is typed
    // as a keyboard types it.
    void playKeys(const QStringList &steps)
    {
        static const QHash<QString, int> keys = {
            {"<0>", Qt::Key_0},        {"<4>", Qt::Key_4},   {"<8>", Qt::Key_8},  {"<Ret>", Qt::Key_Return},
            {"<Esc>", Qt::Key_Escape}, {"<F2>", Qt::Key_F2}, {"<Up>", Qt::Key_Up}, {"<Down>", Qt::Key_Down},
        };
        for (const QString &step : steps) {
            // A step in angle brackets that is missing from the table is typed character by
            // character, so a new key name has to be added there first.
            if (keys.contains(step)) {
                KeyDriver::click(w.data(), keys.value(step));
                continue;
            }
            // The key code comes from the upper-case letter and the text stays as written: "n" is
            // sent as Key_N with the text "n". Digits go the same way, so "668" arrives as three
            // keys that carry text.
            for (const QChar c : step)
                KeyDriver::click(w.data(), Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        }
    }
    // Goes by count(), so it lists the folder's entries even when a find has narrowed the rows on
    // screen.
    QStringList FileBrowserNames() const
    {
        QStringList out;
        for (int i = 0; i < panel()->count(); ++i)
            out << panel()->itemName(i);
        return out;
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_OrvaneKeys)
#include "tst_OrvaneKeys.moc"
