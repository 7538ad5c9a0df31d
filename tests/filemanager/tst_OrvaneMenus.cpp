/*
 * Drives the options menu of an Orvane window by position and by key, and checks the item texts,
 * the dialogs behind them, the soft keys, full screen, hiding, exit and bookmarks. Settings and
 * files are put in place through the fixture first and the window is built after them, since its
 * menus and panels are filled from them. Dialogs run inside the call to choose(), so the code that
 * answers one is registered with KeyDriver::whenDialogRuns() beforehand, and its results are read
 * when choose() returns. The global zUtils is shared with the window; two tests save the settings
 * and replace it to act out a second start.
 */
#include "FileBrowser.h"
#include "KeyDriver.h"
#include "MenuDriver.h"
#include "MyBaseDlg.h"
#include "OrvaneFixture.h"
#include "SuitePaths.h"
#include "ZAppInfoArea.h"
#include "ZListBox.h"
#include "ZOptionsMenu.h"
#include "ZSoftKey.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {
// The two panels get different default folders, so a test can tell which of them moved.
const char panels[] = "[General]\nTwoPanels = 1\nLang = test.lng\n[Panel1]\nDefault = %1/left\n[Panel2]\nDefault = %1/right\n";

// Gives the class name, and for a ZMainWidget also a colon and its title, such as
// "ZAboutDialog:Orvane". Callers that know only the class therefore compare the beginning of the
// text.
QString describe(QWidget *d)
{
    if (auto *main = qobject_cast<ZMainWidget *>(d))
        return QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(':') + main->mainWidgetTitle();
    return QString::fromLatin1(d->metaObject()->className());
}

// Positions count the separators too: with one at 3, the control submenu is at 4. A subPos of -1
// means the item itself is chosen; pos 4 with subPos 0 is delete.
void choose(Orvane *w, int pos, int subPos = -1)
{
    MenuDriver::choose(w, w->optionsMenu, pos, subPos);
}
}

// The tests share fx, so each begins by resetting it, directly or through start(). Windows are
// held in a QScopedPointer because a failed QCOMPARE or QVERIFY returns at once, and the window
// must go then as well.
class tst_OrvaneMenus : public QObject
{
    Q_OBJECT
    OrvaneFixture fx;

    // Must run before fx.window(). The left folder gets one folder and one file, so that a test
    // can select a plain file and also has a subfolder to open; right stays empty.
    void start(const QByteArray &lang = QByteArray())
    {
        fx.reset(panels, lang);
        fx.mkdir("left/a");
        fx.mkdir("right");
        fx.write("left/file.txt", "text");
    }

private slots:
    void optionsMenuItems()
    {
        start();
        QScopedPointer<Orvane> w(fx.window());
        ZOptionsMenu *m = w->optionsMenu;
        // Each number is both the item's id and its position. The ids leave out 3 and 10, where
        // the separators are, so eleven items and two separators make the 13 counted below.
        const QList<QPair<int, MessageId>> items{{0, IDS_ABOUT}, {1, IDS_HELP}, {2, IDS_OPTIONS_TITLE}, {4, IDS_CONTROL},
                                                 {5, IDS_FULLSCREEN}, {6, IDS_FS}, {7, IDS_BOOKMARKS}, {8, IDS_HISTORY},
                                                 {9, IDS_SORT}, {11, IDS_HIDEAPP}, {12, IDS_EXIT}};
        // The handset's twelve, and our order after the history.
        QCOMPARE(m->count(), 13);
        QVERIFY(m->isSeparator(3));
        QVERIFY(m->isSeparator(10));
        for (const auto &[id, text] : items) {
            QCOMPARE(m->indexOf(id), id);
            QCOMPARE(m->text(id), zUtils->msg(text));
            QVERIFY2(!m->pixmap(id).isNull(), qPrintable(m->text(id)));
        }
        QCOMPARE(m->subMenu(4), w->controlMenu);
        ZOptionsMenu *c = w->controlMenu;
        // The place in this array is the item's id in the submenu, so the order matters:
        // itemsOpenTheirDialogs_data() picks the same items by number, for example 3 for rename.
        const MessageId control[] = {IDS_DELETE, IDS_COPY, IDS_MOVE, IDS_RENAME, IDS_ATTRS, IDS_PROPERTIES, IDS_MKDIR};
        QCOMPARE(c->count(), 7);
        for (int id = 0; id < 7; ++id) {
            QCOMPARE(c->indexOf(id), id);
            QCOMPARE(c->text(id), zUtils->msg(control[id]));
            QVERIFY(!c->pixmap(id).isNull());
        }
    }

    void missingPicturesLeaveItemsWithout()
    {
        start();
        // The pictures have to go before the window is built, as the menu takes them up then. Only
        // the pixmap may be missing afterwards; the number of items and their texts stay the same.
        QDir(fx.prog + QStringLiteral("/img")).removeRecursively();
        QScopedPointer<Orvane> w(fx.window());
        QCOMPARE(w->optionsMenu->count(), 13);
        QVERIFY(w->optionsMenu->pixmap(0).isNull());
        QCOMPARE(w->optionsMenu->text(0), zUtils->msg(IDS_ABOUT));
    }

    void softKeyTexts()
    {
        // Only the exit text is replaced; the others keep what the message table already holds.
        // The new word has to turn up both in menu item 12 and on the right soft key.
        start("[Strings]\nIDS_EXIT = Leave\n");
        QScopedPointer<Orvane> w(fx.window());
        QCOMPARE(zUtils->msg(IDS_EXIT), QStringLiteral("Leave"));
        QCOMPARE(w->optionsMenu->text(12), QStringLiteral("Leave"));
        QCOMPARE(w->softKey->text(ZSoftKey::LEFT), zUtils->msg(IDS_FUNCTIONS));
        QCOMPARE(w->softKey->text(ZSoftKey::RIGHT), QStringLiteral("Leave"));
        // If the two texts were equal, the checks of the left key below would pass even when
        // opening the menu changed nothing.
        QVERIFY(zUtils->msg(IDS_FUNCTIONS) != zUtils->msg(IDS_CHOISE));
        KeyDriver::click(w.data(), Qt::Key_F10);
        QVERIFY(w->optionsMenu->isOpen());
        QCOMPARE(w->softKey->text(ZSoftKey::LEFT), zUtils->msg(IDS_CHOISE));
        QCOMPARE(w->softKey->text(ZSoftKey::RIGHT), zUtils->msg(IDS_CANCEL));
        // Escape goes to the menu and not to the window, where it acts as the right soft key and
        // would end the program, as exitEndsTheLoop() shows.
        KeyDriver::click(w->optionsMenu, Qt::Key_Escape);
        QVERIFY(!w->optionsMenu->isOpen());
        QCOMPARE(w->softKey->text(ZSoftKey::LEFT), zUtils->msg(IDS_FUNCTIONS));
        QCOMPARE(w->softKey->text(ZSoftKey::RIGHT), QStringLiteral("Leave"));
    }

    // Every item that opens a window runs it modally, and the window is gone afterwards.
    void itemsOpenTheirDialogs_data()
    {
        // Positions 5, 11 and 12 have no row here, because full screen, hiding and exit are
        // checked by tests of their own. The dialog column holds only the beginning of what
        // describe() returns.
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("sub");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("about") << 0 << -1 << "ZAboutDialog:Orvane";
        QTest::newRow("help") << 1 << -1 << "ZHelpDialog";
        QTest::newRow("options") << 2 << -1 << "ZOptions";
        QTest::newRow("file systems") << 6 << -1 << "ZFSPropsDialog";
        QTest::newRow("bookmarks") << 7 << -1 << "ZBookmarks";
        QTest::newRow("history") << 8 << -1 << "ZSingleSelectDlg";
        QTest::newRow("sort order") << 9 << -1 << "ZSingleSelectDlg";
        QTest::newRow("delete") << 4 << 0 << "ZMessageDlg";
        QTest::newRow("copy") << 4 << 1 << "ZMessageDlg";
        QTest::newRow("move") << 4 << 2 << "ZMessageDlg";
        QTest::newRow("rename") << 4 << 3 << "ZSingleCaptureDlg";
        QTest::newRow("attributes") << 4 << 4 << "ZNumPickerDlg";
        QTest::newRow("properties") << 4 << 5 << "ZMessageDlg";
        QTest::newRow("new folder") << 4 << 6 << "ZSingleCaptureDlg";
    }
    void itemsOpenTheirDialogs()
    {
        QFETCH(int, pos);
        QFETCH(int, sub);
        QFETCH(QString, dialog);
        start();
        QScopedPointer<Orvane> w(fx.window());
        // Puts a folder into the history, so that the history dialog has an entry to list.
        w->activeBrowser->addToHistory(fx.path("right"));
        // The file commands act on the current item, so it is set to the last one. The folder "a"
        // is listed ahead of it, and the next check makes sure that file.txt really is last.
        w->activeBrowser->setCurrentItem(w->activeBrowser->count() - 1);
        QCOMPARE(w->activeBrowser->itemName(w->activeBrowser->count() - 1), QStringLiteral("file.txt"));
        QString seen;
        KeyDriver::whenDialogRuns([&seen](QWidget *d) {
            seen = describe(d);
            KeyDriver::click(d, Qt::Key_Escape);
            // A dialog that Escape does not close is ended with F10; otherwise its loop would go
            // on and choose() would not return.
            if (d->isVisible())
                KeyDriver::click(d, Qt::Key_F10);
        });
        choose(w.data(), pos, sub);
        QVERIFY2(seen.startsWith(dialog), qPrintable(seen));
        QVERIFY(!KeyDriver::topDialog());
        // A dialog that was merely hidden is still among the top-level widgets, so this finds one
        // that closed without being deleted.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<MyBaseDlg *>(top) && !qobject_cast<QDialog *>(top), "the dialog was not deleted");
        // The delete and move rows ran with this file selected, so its presence shows that leaving
        // their dialogs did not carry the command out.
        QVERIFY(QFile::exists(fx.path("left/file.txt")));
    }

    // Ours: the language chosen in the options (menu, then keys) is written to
    // Lang; the running window keeps its texts, the next start shows the new ones.
    void languageChosenInTheOptionsShowsAtTheNextStart()
    {
        // There is no Lang line here, unlike in panels, so the window starts with the built-in
        // texts and the language can only come from the options dialog.
        fx.reset("[General]\nTwoPanels = 1\n[Panel1]\nDefault = %1/left\n[Panel2]\nDefault = %1/right\n");
        fx.mkdir("left");
        fx.mkdir("right");
        QVERIFY(QFile::copy(SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng")),
                            fx.prog + QStringLiteral("/English.lng")));
        const QString russian = zUtils->msg(IDS_OPTIONS_TITLE);
        {
            // The inner block destroys this window before zUtils, which it uses, is deleted and
            // made anew below.
            QScopedPointer<Orvane> w(fx.window());
            QString notice;
            KeyDriver::whenDialogRuns([&notice](QWidget *options) {
                // Keys sent before the dialog is active and has a focus widget could be lost. If
                // either wait fails, Escape closes the dialog so that choose() can return, and the
                // check of notice then fails.
                if (!QTest::qWaitForWindowActive(options) || !QTest::qWaitFor([options] { return options->focusWidget(); }))
                    return KeyDriver::click(options, Qt::Key_Escape);
                // The number of steps depends on the order of the rows in the options dialog; a
                // row added above the language changes it.
                for (int i = 0; i < 13; ++i)
                    KeyDriver::click(options, Qt::Key_Down);
                KeyDriver::click(options, Qt::Key_Right);
                // Registered before F10 is sent, because accepting the options opens the message
                // inside that very key press.
                KeyDriver::whenDialogRuns([&notice](QWidget *d) {
                    notice = describe(d);
                    KeyDriver::click(d, Qt::Key_F10);
                });
                KeyDriver::click(options, Qt::Key_F10);
            });
            choose(w.data(), ZCommandTable::row(ZCommandTable::Options).menuPos);
            QCOMPARE(notice, QStringLiteral("ZMessageDlg"));
            QCOMPARE(zUtils->Lang, QStringLiteral("English.lng"));
            // The setting has changed by now, but the menu of the running window still shows the
            // text read before it was built.
            QCOMPARE(w->optionsMenu->text(2), russian);
        }
        // A start as main makes it: the settings, then the language they name.
        delete zUtils;
        zUtils = new ZUtils(fx.prog + QStringLiteral("/orvane"));
        zUtils->LoadSettings(fx.prog + QStringLiteral("/Selvant.cfg"));
        zUtils->LoadLang(fx.prog + QStringLiteral("/") + zUtils->Lang);
        QScopedPointer<Orvane> w(fx.window());
        QCOMPARE(w->optionsMenu->text(2), QStringLiteral("Settings"));
        QCOMPARE(w->softKey->text(ZSoftKey::RIGHT), QStringLiteral("Exit"));
    }

    void fullScreenItem()
    {
        start();
        QScopedPointer<Orvane> w(fx.window());
        // Full screen is judged by its effect as well as by the mode flag: the panel must gain
        // height from it.
        const int before = w->activeBrowser->height();
        choose(w.data(), 5);
        QVERIFY(w->getFullScreenMode());
        QVERIFY(w->activeBrowser->height() > before);
    }

    void hideItem()
    {
        start();
        QScopedPointer<Orvane> w(fx.window());
        choose(w.data(), ZCommandTable::row(ZCommandTable::HideApp).menuPos);
        QVERIFY(!w->isVisible());
    }

    void exitEndsTheLoop_data()
    {
        QTest::addColumn<bool>("throughMenu");
        QTest::newRow("menu item") << true;
        QTest::newRow("right soft key") << false;
    }
    void exitEndsTheLoop()
    {
        QFETCH(bool, throughMenu);
        start();
        QScopedPointer<Orvane> w(fx.window());
        Orvane *window = w.data();
        bool asked = false;
        // A timer of zero length fires only once exec() below is running. A request to quit made
        // before the loop starts would have no effect.
        QTimer::singleShot(0, window, [&asked, window, throughMenu] {
            asked = true;
            if (throughMenu)
                choose(window, ZCommandTable::row(ZCommandTable::Exit).menuPos);
            else
                KeyDriver::click(window, Qt::Key_Escape);
        });
        QTimer guard;
        guard.setSingleShot(true);
        // If the exit does not work, the loop ends after 5 seconds with 7 instead of 0, so the
        // test fails rather than hangs.
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        guard.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Shows that the loop was ended after the request and not by something earlier.
        QVERIFY(asked);
    }

    // The bookmark opens in the active panel, which remembers it as its last folder.
    void openBookmark_data()
    {
        QTest::addColumn<bool>("secondPanel");
        QTest::addColumn<bool>("exists");
        QTest::newRow("panel 1") << false << true;
        QTest::newRow("panel 2") << true << true;
        QTest::newRow("gone") << false << false;
    }
    void openBookmark()
    {
        QFETCH(bool, secondPanel);
        QFETCH(bool, exists);
        start();
        const QString target = fx.path("left/a");
        // Each line is a name and a path with "||" between them. The entry with the missing folder
        // comes first, so it is the one opened when the selection is not moved.
        fx.write("prog/bookmarks.lst", "gone||" + fx.path("nowhere").toUtf8() + "\nA||" + target.toUtf8() + "\n");
        QScopedPointer<Orvane> w(fx.window());
        if (secondPanel)
            KeyDriver::click(w.data(), Qt::Key_Right);
        // Taken after the Right key, which makes the second panel the active one.
        FileBrowser *active = w->activeBrowser;
        const QString before = active->currentDir;
        const QString last1 = zUtils->Panel1LastPath;
        const QString last2 = zUtils->Panel2LastPath;
        KeyDriver::whenDialogRuns([exists](QWidget *d) {
            if (exists)
                KeyDriver::click(d, Qt::Key_Down);
            // The first item of the dialog's own menu opens the selected bookmark, and that closes
            // the dialog too.
            MenuDriver::choose(d, d->findChild<ZOptionsMenu *>(), 0);
        });
        choose(w.data(), 7);
        QVERIFY(!KeyDriver::topDialog());
        // A bookmark whose folder is gone must leave the panel where it was.
        const QString expected = exists ? target : before;
        QCOMPARE(active->currentDir, expected);
        QCOMPARE(w->infoArea->text(1), expected);
        // Only the active panel's path may change. In the "panel 2" row, Panel1LastPath keeps
        // last1 and Panel2LastPath becomes target; in the "gone" row both keep their old values.
        QCOMPARE(zUtils->Panel1LastPath, exists && !secondPanel ? target : last1);
        QCOMPARE(zUtils->Panel2LastPath, exists && secondPanel ? target : last2);
    }

    // With UseLastPath 1 the next start opens the bookmarked folder in that panel.
    void openedBookmarkIsTheNextStartFolder()
    {
        start();
        const QString target = fx.path("left/a");
        fx.write("prog/bookmarks.lst", "A||" + target.toUtf8() + "\n");
        const QString cfg = fx.prog + QStringLiteral("/Selvant.cfg");
        {
            QScopedPointer<Orvane> w(fx.window());
            KeyDriver::click(w.data(), Qt::Key_Right);
            KeyDriver::whenDialogRuns([](QWidget *d) { MenuDriver::choose(d, d->findChild<ZOptionsMenu *>(), 0); });
            choose(w.data(), 7);
            QCOMPARE(w->panel2->currentDir, target);
            // Set before saving, so that the file holds both the switch and the path just
            // remembered; the new ZUtils below knows only what it loads from there.
            zUtils->UseLastPath = 1;
            zUtils->SaveSettings(cfg);
        }
        delete zUtils;
        zUtils = new ZUtils(fx.prog + QStringLiteral("/orvane"));
        zUtils->LoadSettings(cfg);
        QScopedPointer<Orvane> again(fx.window());
        QCOMPARE(again->panel2->currentDir, target);
        // The remembered folder belongs to the second panel alone, so the first must not open it.
        QVERIFY(again->panel1->currentDir != target);
    }
};

QTEST_MAIN(tst_OrvaneMenus)
#include "tst_OrvaneMenus.moc"
