/*
 * Exercises an options menu mostly as a user would: keys go to a window, its soft-key bar opens
 * the menu, and the tests look at the item chosen, the key texts, the focus and the geometry.
 * Screen builds such a window afresh for each test that uses it and can record the chosen ids,
 * which also shows when nothing was chosen. F10 and Menu act as the left soft key and Escape as
 * the right; while the menu is open they choose and close. Items are known by id, which need not
 * match their position.
 */
#include "KeyDriver.h"
#include "ZKbMainWidget.h"
#include "ZOptionsMenu.h"
#include "ZSoftKey.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {
QPixmap filled(Qt::GlobalColor color)
{
    QPixmap p(8, 8);
    p.fill(color);
    return p;
}

// A window with a list as its content and a soft-key bar, the way the programs build theirs.
struct Screen
{
    // The bar shows Menu and Exit while the menu is closed, Select and Cancel while it is open.
    // The content takes the focus last, after the window is shown, so that a test can check that
    // closing the menu gives it back.
    Screen()
    {
        content = new QListWidget;
        content->addItems({"a", "b"});
        window.setContentWidget(content);
        keys = new ZSoftKey(nullptr, &window, &window);
        window.setSoftKey(keys);
        keys->setText(ZSoftKey::LEFT, "Menu");
        keys->setText(ZSoftKey::RIGHT, "Exit");
        // A width and height of -1 make an invalid rectangle, which sets no size for the menu.
        menu = new ZOptionsMenu(QRect(0, 0, -1, -1), keys, nullptr, {}, 54);
        menu->setItemSpacing(10);
        keys->setOptMenu(ZSoftKey::LEFT, menu);
        keys->setTextForOptMenuHide("Menu");
        keys->setTextForOptMenuShow("Select", "Cancel");
        window.show();
        content->setFocus();
    }
    // Adds items "one" … with ids 0 … and records which ids were chosen.
    void addItems(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The number serves as text, id and position at once, so item 2 reads "2" and sits
            // third. The lambda copies i, as the loop variable is gone when the item is chosen.
            menu->insertItem(QString::number(i), nullptr, nullptr, true, i, i);
            menu->connectItem(i, &window, [this, i] { chosen.append(i); });
        }
    }
    void key(int k) { KeyDriver::click(&window, k); }

    ZKbMainWidget window;
    QListWidget *content;
    ZSoftKey *keys;
    ZOptionsMenu *menu;
    QList<int> chosen;
};
}

class tst_ZOptionsMenu : public QObject
{
    Q_OBJECT
private slots:
    void insertKeepsIdsPositionsAndPictures()
    {
        ZOptionsMenu menu;
        ZOptionsMenu sub;
        QPixmap shared = filled(Qt::red);
        QCOMPARE(menu.insertItem("first", nullptr, &shared, true, 0, 0), 0);
        shared = filled(Qt::blue);
        // Index -1 appends. The separator then goes in at 1, the automatic id is one above the
        // highest so far, 7 + 1 = 8, and index 0 puts the last item in front. The ids run 0; 0 7;
        // 0 5 7; 0 5 7 8; 3 0 5 7 8.
        QCOMPARE(menu.insertItem("third", &sub, &shared, true, 7, -1), 7);
        QCOMPARE(menu.insertSeparator(5, 1), 5);
        QCOMPARE(menu.insertItem("auto"), 8);
        QCOMPARE(menu.insertItem("front", nullptr, nullptr, true, 3, 0), 3);

        const QList<int> ids = {3, 0, 5, 7, 8};
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(menu.idAt(i), ids.at(i));
        QCOMPARE(menu.count(), 5);
        QCOMPARE(menu.text(7), QString("third"));
        QCOMPARE(menu.subMenu(7), &sub);
        QVERIFY(menu.isSeparator(5));
        // Each item keeps the picture it was given, not the caller's later one.
        QCOMPARE(menu.pixmap(0).toImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(menu.pixmap(7).toImage().pixelColor(0, 0), QColor(Qt::blue));
        QVERIFY(menu.pixmap(3).isNull());
        // An id that no item has makes connectItem() return false.
        QVERIFY(!menu.connectItem(42, &menu, [] {}));
    }

    void leftSoftKeyOpensAndKeyTextsFollow()
    {
        Screen s;
        s.addItems(3);
        s.key(Qt::Key_F10);
        QVERIFY(s.menu->isOpen());
        QCOMPARE(s.keys->text(ZSoftKey::LEFT), QString("Select"));
        QCOMPARE(s.keys->text(ZSoftKey::RIGHT), QString("Cancel"));
        // The menu sits inside the window, above the soft keys.
        QCOMPARE(s.menu->window(), &s.window);
        QVERIFY(s.menu->geometry().bottom() < s.keys->geometry().top());
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Return);
        QCOMPARE(s.chosen, QList<int>{2});
        QCOMPARE(s.menu->getActiveItemId(), 2);
        QVERIFY(!s.menu->isOpen());
        QCOMPARE(s.keys->text(ZSoftKey::LEFT), QString("Menu"));
        QCOMPARE(s.keys->text(ZSoftKey::RIGHT), QString("Exit"));
        // The keys go back where they were before the menu opened.
        QCOMPARE(s.window.focusWidget(), s.content);
    }

    // A menu that fits above the soft keys shows every item without a scroll
    // bar: separators count at their own height, and items a few pixels too
    // tall give up some of their spacing. A menu far too long still scrolls.
    void scrollsOnlyWhenItemsCannotFit_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("scrolls");
        // The test counts the items that just fit; -1 stops there, 0 adds one more and 20 adds 21.
        QTest::newRow("fits as it is") << -1 << false;
        QTest::newRow("a few pixels too tall") << 0 << false;
        QTest::newRow("far too long") << 20 << true;
    }
    void scrollsOnlyWhenItemsCannotFit()
    {
        QFETCH(int, extra);
        QFETCH(bool, scrolls);
        Screen s;
        s.window.resize(240, 320);
        s.menu->insertItem(QStringLiteral("first"));
        s.menu->insertSeparator();
        // This first opening, with one item and the separator, serves to measure the row height,
        // the place of the keys and what the menu needs around its list.
        s.key(Qt::Key_F10);
        auto *view = s.menu->findChild<QListWidget *>();
        const int row = view->sizeHintForRow(0);
        const int keysTop = s.keys->mapTo(&s.window, QPoint(0, 0)).y();
        const QWidget *title = s.window.titleBarWidget();
        const int titleBottom = title->isVisible() ? title->mapTo(&s.window, QPoint(0, title->height())).y() : 0;
        // What is left for the items between title and keys once the menu's own borders are taken
        // off: keys at 290, a title down to 20 and 10 of border leave 260.
        const int room = keysTop - titleBottom - (s.menu->height() - view->viewport()->height());
        // A short menu is as tall as its items, separator included.
        QCOMPARE(view->viewport()->height(), row + 7);
        s.key(Qt::Key_Escape);
        // Enough items to pass the room by less than one row (less than its spacing per item).
        int items = 1;
        // With a row of 30 and a room of 200, 6 items take 187 and 7 would take 217, so the loop
        // stops at 6. For extra 0 the menu gets 7 and is 17 too tall, which the spacing of the
        // items has to absorb.
        while ((items + 1) * row + 7 <= room)
            ++items;
        items += 1 + extra;
        for (int i = 1; i < items; ++i)
            s.menu->insertItem(QString::number(i));
        s.key(Qt::Key_F10);
        QVERIFY(s.menu->isOpen());
        QCOMPARE(view->verticalScrollBar()->isVisible(), scrolls);
        // bottom() is the last row inside the rectangle, so one more is the row where the keys
        // begin: the menu touches them without a gap.
        QCOMPARE(s.menu->geometry().bottom() + 1, keysTop);
        if (!scrolls)
            QVERIFY(view->visualItemRect(view->item(view->count() - 1)).bottom() < view->viewport()->height());
    }

    // A long menu stops below the title bar; in full screen with the soft keys
    // hidden, the keys come back with their menu texts while it is open.
    void keepsTheTitleAndShowsItsKeys_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("normal") << false;
        QTest::newRow("full screen") << true;
    }
    void keepsTheTitleAndShowsItsKeys()
    {
        QFETCH(bool, fullScreen);
        Screen s;
        s.window.setMainWidgetTitle(QStringLiteral("/a/rather/long/path/to/a/folder"));
        s.window.resize(240, 320);
        s.window.setFullScreenMode(fullScreen, true);
        // Thirty items in a window 320 high would have about 10 pixels each, so the menu has to
        // grow as far as it may.
        s.addItems(30);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QCOMPARE(s.keys->isVisible(), !fullScreen);
        s.key(Qt::Key_F10);
        QVERIFY(s.menu->isOpen());
        const QWidget *title = s.window.titleBarWidget();
        QCOMPARE(title->isVisible(), !fullScreen);
        if (!fullScreen)
            QVERIFY(s.menu->geometry().top() >= title->mapTo(&s.window, QPoint(0, title->height())).y());
        QVERIFY(s.keys->isVisible());
        QCOMPARE(s.keys->text(ZSoftKey::LEFT), QString("Select"));
        QVERIFY(s.menu->geometry().bottom() < s.keys->mapTo(&s.window, QPoint(0, 0)).y());
        s.key(Qt::Key_Escape);
        QVERIFY(!s.menu->isOpen());
        QCOMPARE(s.keys->isVisible(), !fullScreen);
    }

    // An item's key is drawn at the right end of its row: the menu widens to
    // hold it beside the text, which stays as it was.
    void itemKeysWidenTheMenu()
    {
        Screen s;
        s.window.resize(240, 320);
        s.menu->insertItem(QStringLiteral("A rather long item of a menu"), nullptr, nullptr, true, 0, 0);
        s.menu->insertSeparator(1, 1);
        s.key(Qt::Key_F10);
        QTRY_VERIFY(s.menu->isOpen());
        const int plain = s.menu->width();
        s.key(Qt::Key_Escape);
        s.menu->setItemKey(0, QStringLiteral("F3+"));
        // Id 1 is the separator, which takes no key: itemKey(1) stays empty.
        s.menu->setItemKey(1, QStringLiteral("9"));
        QCOMPARE(s.menu->itemKey(0), QStringLiteral("F3+"));
        QCOMPARE(s.menu->itemKey(1), QString());
        QCOMPARE(s.menu->text(0), QStringLiteral("A rather long item of a menu"));
        s.key(Qt::Key_F10);
        QTRY_VERIFY(s.menu->isOpen());
        QVERIFY2(s.menu->width() >= plain + s.menu->fontMetrics().horizontalAdvance(QStringLiteral("F3+")),
                 qPrintable(QStringLiteral("%1 → %2").arg(plain).arg(s.menu->width())));
        QVERIFY(s.menu->width() <= s.window.width());
    }

    void opensAboveTheKeysOfAnyWindow()
    {
        // A full-screen dialog is no main widget but has soft keys of its own.
        QWidget dialog;
        dialog.setFixedSize(240, 320);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QListWidget, 1);
        auto *keys = new ZSoftKey(nullptr, &dialog, &dialog);
        layout->addWidget(keys);
        // The parent is the dialog, not the bar; setOptMenu() ties the two together, and the menu
        // has to end right above the bar.
        ZOptionsMenu *menu = new ZOptionsMenu(QRect(), &dialog);
        for (int i = 0; i < 3; ++i)
            menu->insertItem(QString("item %1").arg(i));
        keys->setOptMenu(ZSoftKey::LEFT, menu);
        dialog.show();
        keys->click(ZSoftKey::LEFT);
        QVERIFY(menu->isOpen());
        QCOMPARE(menu->geometry().bottom() + 1, keys->geometry().top());
    }

    void chooseAndCloseKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("chooses");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("F10") << int(Qt::Key_F10) << true;
        QTest::newRow("Menu") << int(Qt::Key_Menu) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void chooseAndCloseKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, chooses);
        Screen s;
        s.addItems(2);
        // The spy hears both soft keys and is made before the menu opens, so neither opening,
        // choosing nor closing may count as a click.
        QSignalSpy rightClicks(s.keys, &ZSoftKey::clicked);
        s.key(Qt::Key_Menu);
        s.key(Qt::Key_Down);
        s.key(key);
        QVERIFY(!s.menu->isOpen());
        QCOMPARE(s.chosen, chooses ? QList<int>{1} : QList<int>{});
        // Closing the menu is not a click of the right key's own action.
        QCOMPARE(rightClicks.count(), 0);
    }

    void softKeyBarActsOnOpenMenu()
    {
        Screen s;
        s.addItems(2);
        s.keys->click(ZSoftKey::LEFT);
        QVERIFY(s.menu->isOpen());
        s.keys->click(ZSoftKey::RIGHT);
        QVERIFY(!s.menu->isOpen());
        // The first click opens the menu again and the second chooses the item it opens on, id 0.
        // Since the list holds nothing else, closing with the right key chose nothing.
        s.keys->click(ZSoftKey::LEFT);
        s.keys->click(ZSoftKey::LEFT);
        QCOMPARE(s.chosen, QList<int>{0});
    }

    void keysWithoutMenuStillClick()
    {
        Screen s;
        s.addItems(1);
        QSignalSpy clicks(s.keys, &ZSoftKey::clicked);
        s.key(Qt::Key_Escape);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), int(ZSoftKey::RIGHT));
        // Without its menu the left key is an ordinary one: F10 sends clicked with LEFT and opens
        // nothing.
        s.keys->setOptMenu(ZSoftKey::LEFT, nullptr);
        QCOMPARE(s.keys->getOptMenu(ZSoftKey::LEFT), nullptr);
        s.key(Qt::Key_F10);
        QVERIFY(!s.menu->isOpen());
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(1).at(0).toInt(), int(ZSoftKey::LEFT));
    }

    void movingSkipsSeparatorsAndWraps()
    {
        Screen s;
        s.addItems(2);
        // The order becomes id 0, separator 9, disabled 10, id 1. Down goes from position 0 over 1
        // and 2 to 3, the next Down wraps to 0, and Up wraps back to 3, which is id 1. Item 10 has
        // a handler so that a wrong choice would show in the list.
        s.menu->insertSeparator(9, 1);
        s.menu->insertItem("off", nullptr, nullptr, false, 10, 2);
        s.menu->connectItem(10, &s.window, [&s] { s.chosen.append(10); });
        s.key(Qt::Key_F10);
        QCOMPARE(s.menu->currentIndex(), 0);
        s.key(Qt::Key_Down);
        QCOMPARE(s.menu->currentIndex(), 3);
        s.key(Qt::Key_Down);
        QCOMPARE(s.menu->currentIndex(), 0);
        s.key(Qt::Key_Up);
        s.key(Qt::Key_Return);
        QCOMPARE(s.chosen, QList<int>{1});
    }

    void subMenuOpensAndGoesBack()
    {
        Screen s;
        s.addItems(1);
        auto *sub = new ZOptionsMenu(QRect(), nullptr);
        // The submenu has no parent yet, so own deletes it if a check fails and the function
        // returns early. By the end it belongs to the window, and release() keeps it from being
        // deleted twice.
        std::unique_ptr<ZOptionsMenu> own(sub);
        // Both menus use ids from 0, so the submenu needs its own list to show which menu's item
        // ran.
        QList<int> subChosen;
        for (int i = 0; i < 3; ++i) {
            sub->insertItem(QString("sub %1").arg(i), nullptr, nullptr, true, i, i);
            sub->connectItem(i, &s.window, [&subChosen, i] { subChosen.append(i); });
        }
        s.menu->insertItem("more", sub, nullptr, true, 1, 1);

        s.key(Qt::Key_F10);
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Return);
        QVERIFY(sub->isOpen());
        // Escape goes back one level; the main menu stays open on the same item, so Right can open
        // the submenu again.
        s.key(Qt::Key_Escape);
        QVERIFY(!sub->isOpen());
        QVERIFY(s.menu->isOpen());
        QCOMPARE(s.keys->text(ZSoftKey::LEFT), QString("Select"));

        s.key(Qt::Key_Right);
        QVERIFY(sub->isOpen());
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);
        s.key(Qt::Key_F10);
        QCOMPARE(subChosen, QList<int>{2});
        QCOMPARE(sub->getActiveItemId(), 2);
        QVERIFY(s.chosen.isEmpty());
        QVERIFY(!sub->isOpen());
        QVERIFY(!s.menu->isOpen());
        QCOMPARE(s.keys->text(ZSoftKey::LEFT), QString("Menu"));
        own.release(); // now a child of the window
    }

    void slotRunsAfterTheMenuClosed()
    {
        Screen s;
        s.menu->insertItem("x", nullptr, nullptr, true, 0, 0);
        // Both variables start with values the checks reject, so the test also fails if the slot
        // never runs.
        bool openDuringSlot = true;
        QString leftDuringSlot;
        s.menu->connectItem(0, &s.window, [&] {
            openDuringSlot = s.menu->isOpen();
            leftDuringSlot = s.keys->text(ZSoftKey::LEFT);
        });
        s.key(Qt::Key_F10);
        s.key(Qt::Key_Return);
        QVERIFY(!openDuringSlot);
        QCOMPARE(leftDuringSlot, QString("Menu"));
    }

    void memberAndStaticSlots()
    {
        Screen s;
        QWidget other;
        other.show();
        s.menu->insertItem("hide", nullptr, nullptr, true, 0, 0);
        s.menu->insertItem("quit", nullptr, nullptr, true, 1, 1);
        s.menu->connectItem(0, &other, &QWidget::hide);
        s.menu->connectItem(1, qApp, &QCoreApplication::quit);
        s.key(Qt::Key_F10);
        s.key(Qt::Key_Return);
        QVERIFY(!other.isVisible());

        // quit() ends the running loop with 0; the fallback would end it with 7.
        QTimer::singleShot(0, &s.window, [&s] {
            // The timer fires only once exec() has started its loop; a quit() before that would
            // have no loop to end.
            s.key(Qt::Key_F10);
            s.key(Qt::Key_Down);
            s.key(Qt::Key_Return);
        });
        QTimer::singleShot(5000, &s.window, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

// QTEST_MAIN makes the QApplication that widgets need and runs the private slots as tests, except
// those ending in _data, which fill the table for the test of the same name.
QTEST_MAIN(tst_ZOptionsMenu)
#include "tst_ZOptionsMenu.moc"
