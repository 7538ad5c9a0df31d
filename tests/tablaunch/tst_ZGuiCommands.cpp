/*
 * Drives the launcher with key presses and checks, mostly from marker files, which commands ran. A
 * typical test writes a configuration and scripts into a LauncherFolder, calls start(), sends keys
 * and then reads markers, list texts or menu texts. The configuration must be in place before
 * start(); tests that rewrite it later check what the launcher reads again. A key that runs a
 * command without "&" returns only after the command has ended, so whatever must happen meanwhile
 * is put on a timer beforehand.
 */
#include "LauncherFolder.h"

#include "LauncherCommand.h"
#include "LauncherTexts.h"
#include "ZNavTabWidget.h"
#include "ZSoftKey.h"

#include "ZMessageDlg.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <csignal>

namespace {
constexpr bool nav = TabLaunchBuild::navMenus;

// True when the process is dead but not yet reaped, and also when its stat file cannot be opened,
// as is the case once the process has gone.
bool isZombie(int pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The program name stands in parentheses and may itself hold blanks or ")", so the state
    // letter is looked up after the last ")": in "123 (sleep) Z 1" that bracket is at index 10 and
    // the letter at 12.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// Three lists of four entries; entry k of list n runs "mark.sh l<n>e<k> <text>".
QByteArray threeLists(const QByteArray &settings = QByteArray(), const QByteArray &prefix = "")
{
    // The prefix goes before the texts only, so files made with different prefixes still name the
    // same commands.
    QByteArray cfg = "[MAIN]\nTabs = 3\n[SETTINGS]\n" + settings + "\n";
    for (int n = 1; n <= 3; ++n) {
        const QByteArray list = QByteArray::number(n);
        cfg += "[LIST" + list + "]\nItems = 4\n";
        for (int k = 1; k <= 4; ++k) {
            const QByteArray entry = QByteArray::number(k);
            cfg += "Option" + entry + " = " + prefix + "list " + list + " entry " + entry + "\n";
            cfg += "Exec" + entry + " = mark.sh l" + list + "e" + entry + " ran\n";
        }
    }
    return cfg;
}

// Runs the event loop while keys are sent: true when the launcher ended it, false
// when it still ran a moment later.
bool keysEndTheLoop(LauncherFolder &f, const QList<int> &keys)
{
    // Keys are sent from inside the loop because a quit before exec() would have no effect. The
    // second timer ends a loop that still runs with 7, so 0 means the launcher ended it. When the
    // launcher does so, that timer stays pending; call this again on the same launcher only after
    // a false result.
    QTimer::singleShot(0, f.gui.get(), [&f, keys] {
        for (int k : keys)
            f.key(k);
        QTimer::singleShot(200, f.gui.get(), [] { QCoreApplication::exit(7); });
    });
    return QCoreApplication::exec() == 0;
}

// Four entries; entry k runs "mark.sh e<k> ran".
const QByteArray fourNames = "[MAIN]\nTabs = 1\nSoft2 = Exit\n[LIST1]\nItems = 4\n"
                             "Option1 = Terminal\nExec1 = mark.sh e1 ran\nOption2 = Browser\nExec2 = mark.sh e2 ran\n"
                             "Option3 = Vantor\nExec3 = mark.sh e3 ran\nOption4 = Settings\nExec4 = mark.sh e4 ran\n";

// Plays steps on the launcher: "<Name>" is one key, anything else is typed
// as a keyboard types it.
void play(LauncherFolder &f, const QStringList &steps)
{
    static const QHash<QString, int> keys = {
        {"<4>", Qt::Key_4},     {"<Ret>", Qt::Key_Return}, {"<Esc>", Qt::Key_Escape},
        {"<Up>", Qt::Key_Up},   {"<Down>", Qt::Key_Down},  {"<C>", Qt::Key_F3},
    };
    for (const QString &step : steps) {
        if (keys.contains(step)) {
            f.key(keys.value(step));
            continue;
        }
        // Qt's codes for letters and digits equal their upper-case characters: "v" gives 0x56,
        // Key_V, with the text "v", and "8" gives Key_8.
        for (const QChar c : step)
            KeyDriver::click(f.gui.get(), Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
    }
}
}

// Selecting entries and menu items, in both builds.
class tst_ZGuiCommands : public QObject
{
    Q_OBJECT
private slots:
    // Keys pressed while a command without "&" runs are dropped, not run once it
    // has ended; meanwhile the soft-key bar says which entry runs.
    void inputDuringACommandIsDropped_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("entry") << false;
        QTest::newRow("menu item") << true;
    }
    void inputDuringACommandIsDropped()
    {
        QFETCH(bool, fromMenu);
        LauncherFolder f;
        // Both scripts append a line, so a command run twice leaves two lines and fails the
        // comparison with "ran\n".
        f.script("slow.sh", "sleep 0.5\necho ran >> \"$(dirname \"$0\")/slow\"\n");
        f.script("count.sh", "echo ran >> \"$(dirname \"$0\")/$1\"\n");
        f.config("[MAIN]\nTabs = 1\n[NAVTAB]\nTab1Menu = MENU\n"
                 "[LIST1]\nItems = 3\nOption1 = Slow one\nExec1 = slow.sh\nOption2 = Second\nExec2 = count.sh second\n"
                 "Option3 = Third\nExec3 = count.sh third\n"
                 "[MENU]\nItem1 = Slow item\nExec1 = slow.sh\nItem2 = Counted\nExec2 = count.sh counted\n");
        ZGui *gui = f.start();
        QString shownWhileRunning;
        // Fires 150 ms into the half second the script sleeps, while the key press below still
        // waits for the command. It must be armed first, since that call returns only when the
        // command has ended.
        QTimer::singleShot(150, gui, [&] {
            if (auto *mark = gui->findChild<QLabel *>("commandRunning"); mark && mark->isVisible())
                shownWhileRunning = mark->text();
            // (Escape, the right soft key, offers to stop the command: below.)
            for (int k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Return, Qt::Key_F10, Qt::Key_Down, Qt::Key_Return,
                          Qt::Key_Left, Qt::Key_Return})
                f.key(k);
        });
        if (fromMenu) {
            f.key(Qt::Key_F10);
            f.key(Qt::Key_Return);
        } else {
            f.key(Qt::Key_Return);
        }
        QCOMPARE(f.read("slow"), QString("ran\n"));
        QCOMPARE(shownWhileRunning, LauncherTexts::text(IDS_RUNNING_NAMED).arg(fromMenu ? "Slow item" : "Slow one"));
        // Gives keys that were queued instead of dropped their chance to run before the markers
        // are looked for.
        QCoreApplication::processEvents();
        QVERIFY(!f.exists("second") && !f.exists("third") && !f.exists("counted"));
        QVERIFY(!gui->findChild<QLabel *>("commandRunning")->isVisible());
        // Afterwards keys work as before, once each.
        QCOMPARE(gui->list1->currentItem(), 0);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QCOMPARE(f.read("second"), QString("ran\n"));
        QCOMPARE(f.read("slow"), QString("ran\n"));
    }

    void entryOfTheSecondList()
    {
        LauncherFolder f;
        f.config(threeLists());
        ZGui *gui = f.start();
        f.key(Qt::Key_Right);
        QCOMPARE(gui->tabWidget->currentPageIndex(), 1);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QCOMPARE(f.read("l2e3"), QString("ran"));
        // The listing also shows that no entry of another list ran.
        QCOMPARE(QDir(f.dir).entryList({"l*e*"}), QStringList{"l2e3"});
    }

    void quitEndsTheLauncher_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("ran"); // the marker of the program that runs, "" when none
        QTest::newRow("quit, entry") << "quit" << false << "";
        QTest::newRow("quit, menu item") << "quit" << true << "";
        QTest::newRow("Quit, entry") << "Quit" << false << "ran-Quit";
        QTest::newRow("Quit, menu item") << "Quit" << true << "ran-Quit";
        // The configuration file keeps no trailing blank, so "quit" is followed by more.
        QTest::newRow("quit and a blank, entry") << "quit &" << false << "ran-quit";
        QTest::newRow("quit and a blank, menu item") << "quit &" << true << "ran-quit";
    }
    void quitEndsTheLauncher()
    {
        QFETCH(QString, command);
        QFETCH(bool, fromMenu);
        QFETCH(QString, ran);
        LauncherFolder f;
        // Programs named like the reserved word, in the program folder.
        f.script("quit", "echo quit > \"$(dirname \"$0\")/ran-quit\"\n");
        f.script("Quit", "echo Quit > \"$(dirname \"$0\")/ran-Quit\"\n");
        const QByteArray exec = "Exec1 = " + command.toLatin1() + "\n";
        f.config("[MAIN]\nTabs = 1\n[NAVTAB]\nTab1Menu = MENU\n[LIST1]\nItems = 1\nOption1 = a\n" + exec
                 + "[MENU]\nItem1 = m\n" + exec);
        f.start();
        const QList<int> keys = fromMenu ? QList<int>{Qt::Key_F10, Qt::Key_F10} : QList<int>{Qt::Key_Return};
        // An empty ran means the launcher itself must end the loop; otherwise the loop must still
        // run after the program was started.
        QCOMPARE(keysEndTheLoop(f, keys), ran.isEmpty());
        // With "quit" the script of that name must stay unused. The other markers are polled for,
        // because "&" lets the launcher go on before the program has written.
        if (ran.isEmpty())
            QVERIFY(!f.exists("ran-quit"));
        else
            QTRY_VERIFY(f.exists(ran));
    }

    void onlyTheExactWordQuits_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("quits");
        QTest::newRow("quit") << "quit" << true;
        QTest::newRow("Quit") << "Quit" << false;
        QTest::newRow("quit and a blank") << "quit " << false;
        QTest::newRow("blank and quit") << " quit" << false;
    }
    void onlyTheExactWordQuits()
    {
        QFETCH(QString, command);
        QFETCH(bool, quits);
        QCOMPARE(LauncherCommand::isQuit(command), quits);
        // Any other value gets the quoted program folder and a slash in front and is otherwise
        // unchanged: " quit" becomes "'/p/'/ quit", blank included.
        if (!quits)
            QCOMPARE(LauncherCommand::shellLine(command, "/p/"), "'/p/'/" + command.toLatin1());
    }

    void rightSoftKeyEndsTheLauncher()
    {
        LauncherFolder f;
        f.config("[MAIN]\nSoft2 = Exit\n");
        f.start();
        QVERIFY(keysEndTheLoop(f, {Qt::Key_Escape}));
    }

    // Find by typing in a launcher list: the entry found runs, by its index
    // among all entries.
    void findByTyping_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("ran");
        // The first Return accepts the entry found and closes the find, the second runs it.
        QTest::newRow("letters, then Return twice") << QStringList{"van", "<Ret>", "<Ret>"} << "e3";
        // On a phone keypad 8, 2 and 6 carry the letters of "van", so the digits lead to Vantor as
        // well.
        QTest::newRow("key 4 and keypad digits") << QStringList{"<4>", "826", "<Ret>", "<Ret>"} << "e3";
        // "8" stands for t, u or v and matches inside names too: Terminal, Vantor and Settings
        // remain, and two Downs from the first reach Settings.
        QTest::newRow("Down among those found") << QStringList{"<4>", "8", "<Down>", "<Down>", "<Ret>", "<Ret>"}
                                                << "e4";
        // "82" leaves only Vantor; after C the three names for "8" are back with the cursor still
        // on Vantor, so Up reaches Terminal.
        QTest::newRow("C takes a character back") << QStringList{"<4>", "82", "<C>", "<Up>", "<Ret>", "<Ret>"}
                                                  << "e1";
        QTest::newRow("Escape puts the cursor back") << QStringList{"<Down>", "van", "<Esc>", "<Ret>"} << "e2";
        QTest::newRow("nothing found") << QStringList{"<Down>", "zz", "<Ret>", "<Ret>"} << "e2";
    }
    void findByTyping()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, ran);
        LauncherFolder f;
        f.config(fourNames);
        ZGui *gui = f.start();
        play(f, steps);
        QVERIFY(!gui->list1->isFindOpen());
        QCOMPARE(gui->list1->model()->rowCount(), 4);
        // Equality with the one name also rules out a second command.
        QCOMPARE(QDir(f.dir).entryList({"e?"}), QStringList{ran});
    }

    // The right soft key (Escape) ends the launcher, but not while a find is open.
    void escapeClosesTheFindFirst()
    {
        LauncherFolder f;
        f.config(fourNames);
        ZGui *gui = f.start();
        play(f, {"<4>", "8"});
        QVERIFY(gui->list1->isFindOpen());
        // The first Escape goes to the find, so this loop is ended by the helper's timer and the
        // launcher can be used for the next call.
        QVERIFY(!keysEndTheLoop(f, {Qt::Key_Escape}));
        QVERIFY(!gui->list1->isFindOpen());
        QVERIFY(keysEndTheLoop(f, {Qt::Key_Escape}));
    }

    void bangPrefix()
    {
        LauncherFolder f;
        // What the other build's rule would run: the program folder, "/", then the whole value.
        f.script("!/bin/sh", "echo folder > \"$(dirname \"$0\")/../../bang\"\n");
        // With menus per tab the "!" is dropped and the rest is a shell line of its own, in which
        // mark.sh writes "shell" to bang. In the other build the script above runs as
        // <folder>/!/bin/sh, and two levels up from its folder is the same bang file.
        const QByteArray value = "!/bin/sh " + f.path("mark.sh").toUtf8() + " bang shell &";
        f.config("[MAIN]\nTabs = 1\n[LIST1]\nItems = 1\nExec1 = " + value + "\n");
        f.start();
        f.key(Qt::Key_Return);
        QTRY_COMPARE(f.read("bang").trimmed(), QString(nav ? "shell" : "folder"));
    }

    void commandRelativeToProgramFolder()
    {
        // The folder's name is taken literally, whatever it holds.
        LauncherFolder f("my 'apps' $HOME;x");
        // The redirection shows that a shell reads the value: mark.sh gets "second", "two" and
        // "words", and the rest does not reach the marker. Entry 2 has no Option line and runs all
        // the same.
        f.config("[MAIN]\nTabs = 1\n[LIST1]\nItems = 2\nExec2 = mark.sh second two words > /dev/null\n");
        f.start();
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QCOMPARE(f.read("second"), QString("two words"));
    }

    void noCurrentEntryRunsNothing()
    {
        LauncherFolder f;
        f.config("[MAIN]\nTabs = 1\n[LIST1]\nItems = 0\nExec1 = mark.sh none ran\n");
        ZGui *gui = f.start();
        QCOMPARE(gui->list1->currentItem(), -1);
        f.key(Qt::Key_Return);
        // Calling the slot directly passes by the list, so the slot must cope with index -1
        // itself.
        gui->appClicked1();
        QVERIFY(!f.exists("none"));
    }

    void refreshReloadsRewrittenList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("YES") << QByteArray("YES") << QByteArray("YES") << true;
        // The word counts in upper case; "yes" has the same effect as no setting.
        QTest::newRow("yes") << QByteArray("yes") << QByteArray("yes") << false;
        QTest::newRow("empty") << QByteArray() << QByteArray() << false;
        // Edited after start: the per-tab-menu build reads the setting at each run,
        // the other one only at start.
        QTest::newRow("YES, then NO") << QByteArray("YES") << QByteArray("NO") << !nav;
        QTest::newRow("NO, then YES") << QByteArray("NO") << QByteArray("YES") << nav;
    }
    void refreshReloadsRewrittenList()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, reloads);
        LauncherFolder f;
        // Entry 3 of list 2 rewrites the whole file: every list now has three entries
        // with new texts.
        f.write("next.cfg", threeLists("Refresh = " + after, "new ").replace("Items = 4", "Items = 3"));
        f.script("rewrite.sh", QString("cd \"$(dirname \"$0\")\" && cp next.cfg %1\n").arg(TabLaunchBuild::configFile));
        // %1 keeps a place for the setting, and the third command of list 2 becomes the script.
        // replace() changes the array it is called on, so each use below works on a copy of cfg.
        const QByteArray cfg = threeLists("Refresh = %1").replace("Exec3 = mark.sh l2e3 ran", "Exec3 = rewrite.sh");
        f.config(QByteArray(cfg).replace("%1", before));
        ZGui *gui = f.start();
        // Edited while the launcher runs.
        f.config(QByteArray(cfg).replace("%1", after));
        const QStringList list1 = entryTexts(gui->list1, 0);
        const QStringList list3 = entryTexts(gui->list3, 0);
        f.key(Qt::Key_Right);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        // The file must have changed in every row, or an unchanged list would prove nothing.
        QVERIFY(f.read(TabLaunchBuild::configFile).contains("new list"));

        const QStringList oldTexts = {"list 2 entry 1", "list 2 entry 2", "list 2 entry 3", "list 2 entry 4"};
        const QStringList newTexts = {"new list 2 entry 1", "new list 2 entry 2", "new list 2 entry 3"};
        QCOMPARE(entryTexts(gui->list2, 0), reloads ? newTexts : oldTexts);
        // Index 2 is the last one in the new list of three, so the cursor stays put whether or not
        // the list was reloaded.
        QCOMPARE(gui->list2->currentItem(), 2);
        QCOMPARE(entryTexts(gui->list1, 0), list1);
        QCOMPARE(entryTexts(gui->list3, 0), list3);
        QCOMPARE(gui->tabWidget->currentPageIndex(), 1);
    }

    void reloadKeepsTheIndexNotTheEntry()
    {
        LauncherFolder f;
        // Entry 2 runs a command that drops entry 1 from the file.
        f.write("next.cfg", "[SETTINGS]\nRefresh = YES\n[MAIN]\nTabs = 1\n[LIST1]\nItems = 2\nOption1 = b\nOption2 = c\n");
        f.script("drop.sh", QString("cd \"$(dirname \"$0\")\" && cp next.cfg %1\n").arg(TabLaunchBuild::configFile));
        // Down puts the cursor on b, index 1. The new file holds b and c, so after the reload
        // index 1 is c: the cursor does not follow the text.
        f.config("[SETTINGS]\nRefresh = YES\n[MAIN]\nTabs = 1\n[LIST1]\nItems = 3\nOption1 = a\nOption2 = b\n"
                 "Exec2 = drop.sh\nOption3 = c\n");
        ZGui *gui = f.start();
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QCOMPARE(entryTexts(gui->list1, 0), (QStringList{"b", "c"}));
        QCOMPARE(gui->list1->currentItem(), 1);
    }

    void menuItemCommand()
    {
        LauncherFolder f;
        // Both tabs name the section MENU, which is also the one the build with a single menu
        // reads, so the test holds for either.
        f.config("[MAIN]\nTabs = 2\n[NAVTAB]\nTab1Menu = MENU\nTab2Menu = MENU\n"
                 "[MENU]\nItem1 = a\nExec1 = mark.sh m1 one\nItem2 = b\nExec2 = mark.sh m2 two\n");
        ZGui *gui = f.start();
        f.key(Qt::Key_F10);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QCOMPARE(gui->optionsMenu->getActiveItemId(), 1);
        QCOMPARE(f.read("m2"), QString("two"));
        QVERIFY(!f.exists("m1"));
        // The command is looked up when the item is chosen.
        f.config("[MAIN]\nTabs = 2\n[NAVTAB]\nTab1Menu = MENU\nTab2Menu = MENU\n"
                 "[MENU]\nItem1 = a\nExec1 = mark.sh m1 changed\n");
        f.key(Qt::Key_F10);
        f.key(Qt::Key_F10);
        QCOMPARE(f.read("m1"), QString("changed"));
    }

    void tabChangeAndTheMenu()
    {
        LauncherFolder f;
        const QByteArray menus = "[ONE]\nItem1 = one\nExec1 = mark.sh menu one\n"
                                 "[TWO]\nItem1 = two a\nExec1 = mark.sh menu two\nItem2 = two b\nItem3 = two c\n"
                                 "[MENU]\nItem1 = single\nExec1 = mark.sh menu single\n";
        f.config("[MAIN]\nTabs = 2\nSoft1 = Menu\n[NAVTAB]\nTab1Menu = ONE\nTab2Menu = TWO\n" + menus);
        ZGui *gui = f.start();
        // Kept to show that the build with one menu goes on using the same object. With a menu per
        // tab gui->optionsMenu may be another one after a tab change, so it is read afresh each
        // time.
        ZOptionsMenu *first = gui->optionsMenu;
        f.key(Qt::Key_Right);
        QCOMPARE(gui->tabWidget->currentPageIndex(), 1);
        QCOMPARE(gui->softKey->getOptMenu(ZSoftKey::LEFT), gui->optionsMenu);
        if (nav) {
#if TABLAUNCH_NAVMENUS
            // currentTab counts from 1, the page index from 0. Both branches of "if (nav)" are
            // compiled in either build, so this access needs the preprocessor.
            QCOMPARE(gui->currentTab, 2);
#endif
            QCOMPARE(menuTexts(gui->optionsMenu), (QStringList{"two a", "two b", "two c"}));
        } else {
            QCOMPARE(gui->optionsMenu, first);
            QCOMPARE(menuTexts(gui->optionsMenu), QStringList{"single"});
        }
        f.key(Qt::Key_F10);
        f.key(Qt::Key_Return);
        QCOMPARE(f.read("menu"), QString(nav ? "two" : "single"));

        // Back on tab 1 the menu is built from the file as it is now.
        f.config("[MAIN]\nTabs = 2\nSoft1 = Other\n[NAVTAB]\nTab1Menu = ONE\nTab2Menu = TWO\n"
                 "[ONE]\nItem1 = one again\nItem2 = one more\n[MENU]\nItem1 = single\n");
        f.key(Qt::Key_Left);
        QCOMPARE(gui->tabWidget->currentPageIndex(), 0);
        const QStringList tabOne = nav ? QStringList{"one again", "one more"} : QStringList{"single"};
        QCOMPARE(menuTexts(gui->optionsMenu), tabOne);
        // The soft-key texts are read once, at start.
        QCOMPARE(gui->softKey->text(ZSoftKey::LEFT), QString("Menu"));
    }

    // A command longer than the system lets a program be started with is not
    // dropped silently: the window says so.
    void overlongCommandIsReported()
    {
        LauncherFolder f;
        // 200 * 1024 is 204800 bytes, above the 131072 that Linux allows for one argument with
        // pages of 4096 bytes.
        f.config("[MAIN]\nTabs = 1\n[LIST1]\nItems = 1\nOption1 = Long\nExec1 = mark.sh long " + QByteArray(200 * 1024, 'x')
                 + "\n");
        ZGui *gui = f.start();
        f.key(Qt::Key_Return);
        QCOMPARE(gui->notes().size(), 1);
        // Compares only the part before the first placeholder, so the values filled in do not
        // matter.
        QVERIFY2(gui->notes().first().startsWith(LauncherTexts::text(IDS_COMMAND_TOO_LONG).section(QLatin1Char('%'), 0, 0)),
                 qPrintable(gui->notes().first()));
        QVERIFY(!f.exists("long"));
    }

    // A command that never ends: the right soft key offers to stop it; "no"
    // lets it run on, "yes" ends its whole process group (SIGTERM, and SIGKILL
    // for one that ignores it).
    void rightSoftKeyStopsACommand_data()
    {
        QTest::addColumn<bool>("ignoresTerm");
        QTest::newRow("ends on SIGTERM") << false;
        QTest::newRow("ignores SIGTERM") << true;
    }
    void rightSoftKeyStopsACommand()
    {
        QFETCH(bool, ignoresTerm);
        LauncherFolder f;
        // An ignored signal stays ignored in child processes, so with the trap the sleep survives
        // SIGTERM too. The child's number is written before the shell's, so it is complete by the
        // time the file "shell" appears.
        f.script("forever.sh", QString(ignoresTerm ? "trap '' TERM\n" : "")
                                   + "cd \"$(dirname \"$0\")\"\nsleep 30 > /dev/null 2>&1 &\necho $! > child\necho $$ > shell\nwait\nwait\n");
        f.config("[MAIN]\nTabs = 1\n[LIST1]\nItems = 1\nOption1 = Forever\nExec1 = forever.sh\n");
        ZGui *gui = f.start();
        gui->show();
        QString question, whileAsked;
        bool stopShown = false;
        // Asks again every 20 ms until the script has written both files. It captures itself and
        // the locals by reference, which holds because the Return below does not come back while
        // the command runs.
        std::function<void()> whenStarted = [&] {
            if (!f.exists("shell") || !f.exists("child")) {
                QTimer::singleShot(20, gui, whenStarted);
                return;
            }
            stopShown = gui->findChild<QLabel *>("commandStop")->isVisible();
            // Set up before the Escape: the question waits for its answer, and f.key() does not
            // return to a later line until it has one.
            KeyDriver::whenDialogRuns([&](QWidget *d) {
                question = static_cast<ZMessageDlg *>(d)->text();
                KeyDriver::click(d, Qt::Key_Escape); // no
            });
            f.key(Qt::Key_Escape);
            QTimer::singleShot(300, gui, [&] {
                // Signal 0 sends nothing and only tells whether the process exists, so this shows
                // that the command outlived a "no".
                whileAsked = ::kill(f.read("shell").trimmed().toInt(), 0) == 0 ? "running" : "gone";
                KeyDriver::whenDialogRuns([](QWidget *d) { KeyDriver::click(d, Qt::Key_Return); }); // yes
                f.key(Qt::Key_Escape);
            });
        };
        QTimer::singleShot(0, gui, whenStarted);
        QElapsedTimer t;
        t.start();
        f.key(Qt::Key_Return);
        QVERIFY(stopShown);
        QCOMPARE(question, LauncherTexts::text(IDS_STOP_Q).arg("Forever"));
        QCOMPARE(whileAsked, QString("running"));
        QVERIFY(!gui->findChild<QLabel *>("commandRunning")->isVisible());
        // With SIGTERM ignored the launcher has to wait out the grace period before it resorts to
        // SIGKILL.
        if (ignoresTerm)
            QVERIFY(t.elapsed() >= LauncherCommand::stopGraceMs);
        const int child = f.read("child").trimmed().toInt();
        // A missing or empty file gives 0, and kill() with 0 addresses the caller's own process
        // group, so 0 must be ruled out first.
        QVERIFY(child > 0);
        // The sleep has lost its parent and may stay a zombie for a while, for which kill() still
        // reports success. Five seconds are well short of the 30 it would sleep, so the check does
        // not pass by its ending on its own.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(child, 0) != 0 || isZombie(child), 5000);
        QVERIFY(gui->notes().isEmpty());
    }
};

LAUNCHER_TEST_MAIN(tst_ZGuiCommands)
#include "tst_ZGuiCommands.moc"
