/*
 * Drives the whole main window through key presses and slots, and compares both panels, the title
 * area and the shared zUtils state. Before each row a new folder tree is built and the panel paths
 * in zUtils point to it; a test then sets its options and only afterwards creates the window,
 * which reads them at the start. The right and left keys change the active panel, and with it
 * geometry, focus and title. Tests that depend on the event loop wait with the QTRY macros instead
 * of checking at once.
 */
#include "KeyDriver.h"
#include "Orvane.h"
#include "ZAppInfoArea.h"
#include "ZScrollView.h"
#include "operations/DialogScript.h"
#include "panel/PanelFixture.h"

#include <QFile>
#include <QTest>

class tst_Orvane : public QObject
{
    Q_OBJECT
    PanelFixture fx;
    QString m_left, m_right;

    // Makes a window and waits until it is on screen, so that sizes can be compared. The caller
    // owns the result and holds it in a QScopedPointer. Options in zUtils must be set before the
    // call. A window that is not exposed gives a warning, not a failure.
    Orvane *window()
    {
        auto *w = new Orvane(nullptr, nullptr, 0);
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("window not exposed");
        return w;
    }
    static QRect geo(QWidget *w) { return w->geometry(); }

private slots:
    // Runs before each test and each data row, so deletions made by one do not reach the next.
    void init()
    {
        fx.reset();
        m_left = fx.mkdir("left");
        m_right = fx.mkdir("right");
        // With the parent entry the right panel lists four items and the left, having file.txt
        // too, five. Other tests count on these numbers and on the order.
        for (const char *d : {"a", "b", "c"}) {
            fx.mkdir(QStringLiteral("left/") + d);
            fx.mkdir(QStringLiteral("right/") + d);
        }
        fx.write("left/file.txt", "text");
        // Start and last folders differ, so a test can tell which pair the window opened.
        zUtils->Panel1Default = m_left;
        zUtils->Panel2Default = m_right;
        zUtils->Panel1LastPath = fx.mkdir("last1");
        zUtils->Panel2LastPath = fx.mkdir("last2");
    }

    void startFolders_data()
    {
        QTest::addColumn<int>("useLastPath");
        QTest::newRow("start folders") << 0;
        QTest::newRow("last folders") << 1;
    }
    void startFolders()
    {
        QFETCH(int, useLastPath);
        zUtils->UseLastPath = useLastPath;
        QScopedPointer<Orvane> w(window());
        const QString one = useLastPath ? fx.path("last1") : m_left;
        const QString two = useLastPath ? fx.path("last2") : m_right;
        QCOMPARE(w->panel1->currentDir, one);
        QCOMPARE(w->panel2->currentDir, two);
        QCOMPARE(zUtils->panel2Path(), two);
        QCOMPARE(zUtils->panel1Path(), one);
        QCOMPARE(zUtils->activePanel, 1);
        QCOMPARE(w->activeBrowser, w->panel1);
        // The title shows the active panel's folder, which is panel 1 at the start.
        QCOMPARE(w->infoArea->text(1), one);
        QCOMPARE(w->mainWidgetTitle(), QStringLiteral("Orvane"));
        QCOMPARE(w->objectName(), QStringLiteral("ZMainWidget"));
    }

    void missingStartFolderOpensItsNearestParent_data()
    {
        QTest::addColumn<QString>("start1");
        QTest::addColumn<QString>("start2");
        QTest::addColumn<QString>("opened1");
        QTest::addColumn<QString>("opened2");
        QTest::newRow("one level gone") << "left/gone" << "right/a/gone" << "left" << "right/a";
        QTest::newRow("several levels") << "left/x/y/z" << "right/b/c/d" << "left" << "right/b";
        // A path that runs through a file is climbed the same way: file.txt is no folder, so
        // "left" opens.
        QTest::newRow("a file's path") << "left/file.txt/sub" << "right" << "left" << "right";
    }
    void missingStartFolderOpensItsNearestParent()
    {
        QFETCH(QString, start1);
        QFETCH(QString, start2);
        QFETCH(QString, opened1);
        QFETCH(QString, opened2);
        zUtils->Panel1Default = fx.path(start1);
        zUtils->Panel2Default = fx.path(start2);
        QScopedPointer<Orvane> w(window());
        QCOMPARE(w->panel1->currentDir, fx.path(opened1));
        QCOMPARE(w->panel2->currentDir, fx.path(opened2));
        QCOMPARE(zUtils->panel2Path(), fx.path(opened2));
        QCOMPARE(w->infoArea->text(1), fx.path(opened1));
        // A non-empty list headed by the parent entry shows that the folder was really read, not
        // just its path set.
        QVERIFY(w->panel1->count() > 0);
        QCOMPARE(w->panel1->itemName(0), QStringLiteral(".."));
    }

    void handsetStartFoldersOnADesktopOpenTheRoot()
    {
        // Neither first folder exists, so the climb ends at "/".
        zUtils->Panel1Default = QStringLiteral("/ezxlocal-not-here/download");
        zUtils->Panel2Default = QStringLiteral("/mmc-not-here/mmca1");
        QScopedPointer<Orvane> w(window());
        QCOMPARE(w->panel1->currentDir, QStringLiteral("/"));
        QCOMPARE(w->panel2->currentDir, QStringLiteral("/"));
        QVERIFY(w->panel1->count() > 0);
    }

    void twoPanelGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("120") << 120;
        QTest::newRow("160") << 160;
    }
    void twoPanelGeometry()
    {
        QFETCH(int, width);
        zUtils->TwoPanels = 1;
        zUtils->ActivePanelW = width;
        QScopedPointer<Orvane> w(window());
        const int h = w->scrollView->visibleHeight();
        QVERIFY(h > 200);
        // The pair shares 240 pixels with one pixel between them. At width 160 panel 1 covers 0 to
        // 158 and panel 2 starts at 160 with 239 - 160 = 79.
        QCOMPARE(geo(w->panel1), QRect(0, 0, width - 1, h));
        QCOMPARE(geo(w->panel2), QRect(width, 0, 239 - width, h));
        QVERIFY(w->panel1->isEnabled());
        QVERIFY(!w->panel2->isEnabled());
        QVERIFY(w->panel2->isVisible());
        KeyDriver::click(w.data(), Qt::Key_Right);
        QCOMPARE(zUtils->activePanel, 2);
        QCOMPARE(w->activeBrowser, w->panel2);
        // The wide share moves to the panel that became active, while panel 1 stays on the left.
        // At width 160 panel 1 shrinks to 79 and panel 2 starts at 240 - 160 = 80, 159 wide.
        QCOMPARE(geo(w->panel1), QRect(0, 0, 239 - width, h));
        QCOMPARE(geo(w->panel2), QRect(240 - width, 0, width - 1, h));
        QVERIFY(!w->panel1->isEnabled());
        QVERIFY(w->panel2->isEnabled());
        QCOMPARE(w->focusWidget(), w->panel2);
        QCOMPARE(w->infoArea->text(1), m_right);
        // Keys now reach panel 2.
        w->panel2->setCurrentItem(0);
        KeyDriver::click(w.data(), Qt::Key_Down);
        QCOMPARE(w->panel2->currentItem(), 1);
        KeyDriver::click(w.data(), Qt::Key_Left);
        QCOMPARE(zUtils->activePanel, 1);
        QCOMPARE(geo(w->panel1), QRect(0, 0, width - 1, h));
        QCOMPARE(w->focusWidget(), w->panel1);
    }

    void onePanelSwitching()
    {
        zUtils->TwoPanels = 0;
        QScopedPointer<Orvane> w(window());
        const int h = w->scrollView->visibleHeight();
        QCOMPARE(geo(w->panel1), QRect(0, 0, 240, h));
        QVERIFY(w->panel1->isVisible());
        QVERIFY(!w->panel2->isVisible());
        // The hidden panel is read when it is first shown.
        QCOMPARE(w->panel2->count(), 0);
        // Its path is known already, even though nothing has been listed.
        QCOMPARE(zUtils->panel2Path(), m_right);
        KeyDriver::click(w.data(), Qt::Key_Right);
        QVERIFY(!w->panel1->isVisible());
        QVERIFY(w->panel2->isVisible());
        // The parent entry and the folders a, b and c.
        QCOMPARE(w->panel2->count(), 4);
        QCOMPARE(geo(w->panel2), QRect(0, 0, 240, h));
        // With one panel showing, the same key also leads back, so Right works as a toggle.
        KeyDriver::click(w.data(), Qt::Key_Right);
        QVERIFY(w->panel1->isVisible());
        QVERIFY(!w->panel2->isVisible());
        QCOMPARE(zUtils->panel1Path(), m_left);
        QCOMPARE(zUtils->panel2Path(), m_right);
    }

    void autoUpdateRereadsBothPanels_data()
    {
        QTest::addColumn<int>("autoUpdate");
        QTest::newRow("off") << 0;
        QTest::newRow("on") << 1;
    }
    void autoUpdateRereadsBothPanels()
    {
        QFETCH(int, autoUpdate);
        zUtils->TwoPanels = 1;
        zUtils->ActivePanelW = 120;
        zUtils->AutoUpdate = autoUpdate;
        QScopedPointer<Orvane> w(window());
        // Puts the cursor on "b"; leaving panel 1 then stores that entry's full path as its saved
        // item.
        w->panel1->setPrevCurrentItem(QStringLiteral("b"));
        KeyDriver::click(w.data(), Qt::Key_Right);
        QCOMPARE(zUtils->panel1SavedItem(), m_left + "/b");
        // Deleted from outside while panel 2 is active.
        QVERIFY(QDir(m_left + "/c").removeRecursively());
        QVERIFY(QDir(m_right + "/a").removeRecursively());
        KeyDriver::click(w.data(), Qt::Key_Left);
        const QStringList left = PanelFixture::names(*w->panel1);
        const QStringList right = PanelFixture::names(*w->panel2);
        // With the option off both lists still show the deleted folders; with it on neither does.
        QCOMPARE(left.contains("c"), !autoUpdate);
        QCOMPARE(right.contains("a"), !autoUpdate);
        // The cursor returns to "b" by its saved name after the list is rebuilt.
        if (autoUpdate)
            QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), QStringLiteral("b"));
        QCOMPARE(w->focusWidget(), w->panel1);
    }

    void fullScreenRelaysToTheNewHeight()
    {
        zUtils->TwoPanels = 1;
        zUtils->ActivePanelW = 160;
        QScopedPointer<Orvane> w(window());
        const int normal = w->panel1->height();
        KeyDriver::click(w.data(), Qt::Key_F1);
        QVERIFY(w->getFullScreenMode());
        // The new height may arrive with later events, hence the wait before the exact
        // comparisons.
        QTRY_VERIFY(w->panel1->height() > normal);
        QCOMPARE(w->panel1->height(), w->scrollView->visibleHeight());
        QCOMPARE(w->panel2->height(), w->panel1->height());
        // Widths stay as in the normal view, 160 - 1 and 239 - 160; only the height grows.
        QCOMPARE(w->panel1->width(), 159);
        QCOMPARE(w->panel2->width(), 79);
        QCOMPARE(zUtils->activePanel, 1);
        // The same call toggles, so a second one restores the normal height.
        w->switchToFullScreen();
        QVERIFY(!w->getFullScreenMode());
        QTRY_COMPARE(w->panel1->height(), normal);
    }

    void updateAIACleansThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        // Cleaning works on the text alone, so /a/b need not exist.
        QTest::newRow("..") << "/a/b/.." << "/a";
        QTest::newRow("doubled slash") << "//a//b/./c" << "/a/b/c";
        QTest::newRow("root") << "/" << "/";
    }
    void updateAIACleansThePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QScopedPointer<Orvane> w(window());
        w->updateAIA(path);
        QCOMPARE(w->infoArea->text(1), shown);
        QCOMPARE(w->infoArea->textTag(1), QStringLiteral("name"));
    }

    // A copy whose box the user hid shows in the title bar while it runs;
    // the folder comes back once it has ended.
    void hiddenCopyInTheTitleBar()
    {
        zUtils->TwoPanels = 1;
        zUtils->ProgressBar = 1;
        QScopedPointer<Orvane> w(window());
        // Four steps down from the parent entry, past a, b and c, reach file.txt.
        for (int i = 0; i < 4; ++i)
            KeyDriver::click(w->panel1, Qt::Key_Down);
        QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), QStringLiteral("file.txt"));
        // Declared before the script, whose handler writes to it by reference, so it outlives the
        // handler.
        QString whileHidden;
        DialogScript script;
        script.answer("dlgw", Qt::Key_F10);
        // The handler hides the progress box and reads the title at once, while the copy is still
        // under way; after it ends the text would be gone.
        script.onShow("zpd", [&](QWidget *box) {
            KeyDriver::click(box, Qt::Key_F10);
            whileHidden = w->infoArea->text(1);
        });
        // Starts the copy; the script must be set up by now, since the boxes open as a result of
        // this key.
        KeyDriver::click(w.data(), Qt::Key_5);
        QTRY_VERIFY(script.done());
        QTRY_VERIFY(QFile::exists(m_right + "/file.txt"));
        // The wording is the copying message, a space, then text ending in a percent sign. The
        // number itself depends on timing and is not checked.
        QVERIFY2(whileHidden.startsWith(zUtils->msg(IDS_COPYING) + ' ') && whileHidden.endsWith('%'),
                 qPrintable(whileHidden));
        QTRY_COMPARE(w->infoArea->text(1), m_left);
    }

    void samePanel_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened");
        QTest::newRow("file") << "file.txt" << "left";
        // The parent entry counts as the folder shown, so panel 2 opens "left" and not the folder
        // above it.
        QTest::newRow("parent entry") << ".." << "left";
        QTest::newRow("folder") << "b" << "left/b";
    }
    void samePanel()
    {
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        zUtils->TwoPanels = 1;
        zUtils->ActivePanelW = 120;
        QScopedPointer<Orvane> w(window());
        // The entry under the cursor decides what the other panel opens.
        w->panel1->setPrevCurrentItem(entry);
        QCOMPARE(w->panel1->itemName(w->panel1->currentItem()), entry);
        w->slot_setSamePanel();
        QCOMPARE(w->panel2->currentDir, fx.path(opened));
        QCOMPARE(zUtils->Panel2LastPath, fx.path(opened));
        QCOMPARE(zUtils->panel2Path(), fx.path(opened));
        // The folder panel 2 leaves goes into its history, as with ordinary navigation, while
        // panel 1 stays active and keeps the title.
        QCOMPARE(w->panel2->history, QStringList{m_right});
        QCOMPARE(zUtils->activePanel, 1);
        QCOMPARE(w->infoArea->text(1), m_left);
    }

    void samePanelOnAVanishedFolderDoesNothing()
    {
        QScopedPointer<Orvane> w(window());
        w->panel1->setPrevCurrentItem(QStringLiteral("c"));
        // Removed behind the panel's back: the list still has "c" under the cursor, but there is
        // nothing to open. Panel 2 must then keep both its folder and its empty history.
        QVERIFY(QDir(m_left + "/c").removeRecursively());
        w->slot_setSamePanel();
        QCOMPARE(w->panel2->currentDir, m_right);
        QVERIFY(w->panel2->history.isEmpty());
    }

    void hideAndRaise()
    {
        QScopedPointer<Orvane> w(window());
        w->slot_hideApp();
        QVERIFY(!w->isVisible());
        w->slot_Raise();
        QVERIFY(w->isVisible());
        // Hides the window as slot_hideApp does, which is why it is raised again first.
        w->slot_ReturnToIdle(0);
        QVERIFY(!w->isVisible());
    }
};

// Widgets need a full QApplication, which this macro creates, unlike the guiless one.
QTEST_MAIN(tst_Orvane)
#include "tst_Orvane.moc"
