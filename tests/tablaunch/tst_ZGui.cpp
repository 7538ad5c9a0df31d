/*
 * Builds the launcher's window from small configurations and checks the tabs, entries, pictures,
 * menu, soft key texts and notices that come out. Most tests go the same way: a LauncherFolder
 * receives the configuration and pictures, start() gives the ZGui built from them, and the test
 * reads its widgets. The window reads the configuration while it is being built, so the files have
 * to be in place before start(). Where the two builds behave differently, TabLaunchBuild::navMenus
 * chooses the expected value. The sample folder test instead gives ZGui the path of the shipped
 * program and reads the real files.
 */
#include "LauncherFolder.h"
#include "LauncherTexts.h"
#include "SuitePaths.h"

#include "ZNavTabWidget.h"
#include "ZSoftKey.h"

#include <QElapsedTimer>
#include <QLabel>

#include <sys/stat.h>

// The window as the configuration file builds it, in both builds.
class tst_ZGui : public QObject
{
    Q_OBJECT
private slots:
    void programDir_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("dir");
        // The path is cut behind its last slash and the slash stays: "/tl" gives "/", and a name
        // without a slash gives an empty folder.
        QTest::newRow("absolute") << "/mmc/mmca1/apps/tl/launcher" << "/mmc/mmca1/apps/tl/";
        QTest::newRow("relative") << "./tl" << "./";
        QTest::newRow("root") << "/tl" << "/";
        QTest::newRow("bare name") << "tablaunch" << "";
    }
    void programDir()
    {
        QFETCH(QString, argument);
        QFETCH(QString, dir);
        QCOMPARE(ZGui::getProgramDir(argument), dir);
        // path() adds a slash of its own, so a folder that already ends in one gets two in a row,
        // which the file system reads as one.
        QCOMPARE(LauncherConfig::path(dir), dir + "/" + TabLaunchBuild::configFile);
    }

    // Counts below 1 give a single list without a tab bar, counts above 5 give five lists, and a
    // missing key stands for 2. Tabs = 1 differs from Tabs = 0: it does get a tab bar, with one
    // page, as hugeCountsAreBounded() checks.
    void tabCounts_data()
    {
        QTest::addColumn<QByteArray>("tabsLine");
        QTest::addColumn<int>("lists");
        QTest::addColumn<bool>("tabBar");
        QTest::newRow("0") << QByteArray("Tabs = 0") << 1 << false;
        QTest::newRow("negative") << QByteArray("Tabs = -3") << 1 << false;
        QTest::newRow("3") << QByteArray("Tabs = 3") << 3 << true;
        QTest::newRow("7") << QByteArray("Tabs = 7") << 5 << true;
        QTest::newRow("missing") << QByteArray() << 2 << true;
    }
    void tabCounts()
    {
        QFETCH(QByteArray, tabsLine);
        QFETCH(int, lists);
        QFETCH(bool, tabBar);
        LauncherFolder f;
        QByteArray cfg = "[MAIN]\n" + tabsLine + "\n[NAVTAB]\n";
        // Six pictures and six lists are on offer, one more than the window may use, so a sixth
        // tab would have something to show and would be noticed in the count.
        for (int n = 1; n <= 6; ++n) {
            f.picture(QString("tab%1.png").arg(n), Qt::red);
            cfg += QByteArray("Tab") + QByteArray::number(n) + " = tab" + QByteArray::number(n) + ".png\n";
        }
        for (int n = 1; n <= 6; ++n)
            cfg += "[LIST" + QByteArray::number(n) + "]\nItems = 1\nOption1 = list " + QByteArray::number(n) + "\n";
        f.config(cfg);
        ZGui *gui = f.start();

        const ZListBox *all[] = {gui->list1, gui->list2, gui->list3, gui->list4, gui->list5};
        for (int n = 1; n <= 5; ++n) {
            // Lists beyond the count are not created and their pointers stay null: with Tabs = 3,
            // list4 and list5 are null. Code that goes through all five has to test for that.
            QCOMPARE(all[n - 1] != nullptr, n <= lists);
            if (all[n - 1])
                QCOMPARE(entryTexts(all[n - 1], 0), QStringList{QString("list %1").arg(n)});
        }
        QCOMPARE(gui->tabWidget != nullptr, tabBar);
        if (tabBar) {
            QCOMPARE(gui->getContentWidget(), gui->tabWidget);
            QCOMPARE(gui->tabWidget->count(), lists);
            for (int n = 0; n < lists; ++n) {
                QCOMPARE(gui->tabWidget->page(n), all[n]);
                QVERIFY(!gui->tabWidget->tabIcon(n).isNull());
            }
        } else {
            // Without a tab bar the list itself is the content of the window, not a tab widget
            // with one page.
            QCOMPARE(gui->getContentWidget(), gui->list1);
        }
        QCOMPARE(gui->list1->width(), 240);
        // The first list has to hold the focus from the start, inside a tab widget as well, so
        // that keys reach its entries.
        QCOMPARE(gui->window()->focusWidget(), gui->list1);
    }

    void entryCounts_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        // Items alone sets the number of rows, and a missing Items means 2, which is why Option3
        // is not shown. Option2b is the second text of entry 2; a key that is missing leaves its
        // text empty but keeps the row.
        QTest::newRow("Items missing") << QByteArray("Option1 = a\nOption2 = b\nOption2b = b2\nOption3 = c\n")
                                       << QStringList{"a", "b"} << QStringList{"", "b2"};
        QTest::newRow("more Items than keys") << QByteArray("Items = 3\nOption1 = a\n")
                                              << QStringList{"a", "", ""} << QStringList{"", "", ""};
        QTest::newRow("keys past Items ignored") << QByteArray("Items = 1\nOption1 = a\nOption2 = b\n")
                                                 << QStringList{"a"} << QStringList{""};
        QTest::newRow("Items 0") << QByteArray("Items = 0\nOption1 = a\n") << QStringList{} << QStringList{};
        QTest::newRow("Items negative") << QByteArray("Items = -2\nOption1 = a\n") << QStringList{}
                                        << QStringList{};
    }
    void entryCounts()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        LauncherFolder f;
        f.config("[MAIN]\nTabs = 1\n[LIST1]\n" + list);
        ZGui *gui = f.start();
        // Index 0 reads the OptionN texts and index 1 the OptionNb texts. Both lists have one
        // element for each row, so they also check the row count.
        QCOMPARE(entryTexts(gui->list1, 0), first);
        QCOMPARE(entryTexts(gui->list1, 1), second);
    }

    // Counts no real file reaches are cut to the documented maximum, so the
    // window still comes up (at once) instead of building rows for ever.
    void hugeCountsAreBounded_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<int>("tabs");
        QTest::newRow("Items = 2147483647") << QByteArray("2147483647") << 1;
        QTest::newRow("Items = 1000000, five tabs") << QByteArray("1000000") << 5;
        // The first count past the maximum, where exactly one entry is left out.
        QTest::newRow("Items = 1001") << QByteArray("1001") << 1;
        // Here the tabs alone are excessive. They are cut to five without a notice, since notices
        // count entries.
        QTest::newRow("Tabs = 2147483647") << QByteArray("3") << 2147483647;
    }
    void hugeCountsAreBounded()
    {
        QFETCH(QByteArray, items);
        QFETCH(int, tabs);
        QByteArray cfg = "[MAIN]\nTabs = " + QByteArray::number(tabs) + "\n";
        // Option1000 is the last entry that may appear and Option1001 the first that may not.
        // These numbers are written out, so they have to change together with ZGui::maxEntries.
        for (int n = 1; n <= 5; ++n)
            cfg += "[LIST" + QByteArray::number(n) + "]\nItems = " + items + "\nOption1 = first\nOption1000 = last\n"
                "Option1001 = past the bound\n";
        LauncherFolder f;
        f.config(cfg);
        ZGui *gui = f.start();
        // The smaller of the two counts: "1001" gives 1000, while "3" stays 3.
        const int expected = qMin(items.toLongLong(), qint64(ZGui::maxEntries));
        ZListBox *lists[] = {gui->list1, gui->list2, gui->list3, gui->list4, gui->list5};
        for (int n = 0; n < qMin(tabs, 5); ++n) {
            QCOMPARE(lists[n]->count(), expected);
            QCOMPARE(lists[n]->item(0)->getSubItemText(1, 0), QString("first"));
            // With Items = 3 the last row is entry 3, which has no text, so "last" is looked for
            // only in lists filled to the maximum.
            if (expected == ZGui::maxEntries)
                QCOMPARE(lists[n]->item(expected - 1)->getSubItemText(1, 0), QString("last"));
        }
        QCOMPARE(gui->tabWidget->count(), qMin(tabs, 5));
        // The window says how many were left out.
        const qint64 leftOut = items.toLongLong() - ZGui::maxEntries;
        // Zero or less means that everything fitted: 3 Items give 3 - 1000 = -997, and then there
        // must be no note at all.
        if (leftOut <= 0) {
            QVERIFY(gui->notes().isEmpty());
            return;
        }
        // Each list that was cut adds its own note, so five tabs give five. The first note names
        // list 1, and for 2147483647 Items it reports 2147482647 left out.
        QCOMPARE(gui->notes().size(), qMin(tabs, 5));
        QCOMPARE(gui->notes().first(), LauncherTexts::text(IDS_ENTRIES_LEFT_OUT).arg(1).arg(leftOut).arg(1000));
        auto *notice = gui->findChild<QLabel *>("launcherNotice");
        // isVisibleTo() asks whether the label would show along with its window, so the check does
        // not depend on the window being on the screen.
        QVERIFY(notice && notice->isVisibleTo(gui));
        QVERIFY(notice->text().contains(QString::number(leftOut)));
    }

    // A configuration that is a FIFO, a device or larger than 1 MiB is not read
    // (the launcher neither waits for a writer nor fills its memory) and the
    // window says so; a missing one is just empty.
    void configurationThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("over 1 MiB") << "huge";
        QTest::newRow("missing") << "missing";
    }
    void configurationThatIsNoFile()
    {
        QFETCH(QString, kind);
        LauncherFolder f;
        const QString cfg = f.path(TabLaunchBuild::configFile);
        // Nobody opens the FIFO for writing, so a plain open for reading would block, and
        // /dev/zero never comes to an end. The large file is 19 bytes of valid lines followed by 1
        // MiB of "#", just past the limit. "missing" matches no branch and leaves the folder
        // without a configuration.
        if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(cfg).constData(), 0600), 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", cfg));
        else if (kind == "huge")
            f.config("[MAIN]\nTitle = big\n" + QByteArray(1024 * 1024, '#'));
        QElapsedTimer t;
        t.start();
        ZGui *gui = f.start();
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(gui->list1->count(), 2); // the defaults of an empty file
        if (kind == "missing") {
            // Having no configuration is a normal start and gives no note, while a configuration
            // that was refused gives exactly one, with its name. The window falls back to the same
            // defaults in both cases.
            QVERIFY(gui->notes().isEmpty());
        } else {
            QCOMPARE(gui->notes().size(), 1);
            QCOMPARE(gui->notes().first(), LauncherTexts::text(IDS_CONFIG_NOT_READ).arg(QLatin1String(TabLaunchBuild::configFile)));
        }
    }

    void menuItemsAreBounded()
    {
        // Tab1Menu points to MENU so that both builds read the same group: one follows this key,
        // the other reads [MENU] in any case.
        QByteArray menu = "[NAVTAB]\nTab1Menu = MENU\n[MENU]\n";
        // The items are numbered without a gap, because the menu ends at the first missing one; a
        // gap would end it before the maximum is reached.
        for (int k = 1; k <= ZGui::maxMenuItems + 500; ++k)
            menu += "Item" + QByteArray::number(k) + " = item " + QByteArray::number(k) + "\n";
        LauncherFolder f;
        f.config(menu);
        ZGui *gui = f.start();
        const QStringList items = menuTexts(gui->optionsMenu);
        QCOMPARE(items.size(), ZGui::maxMenuItems);
        // The last text shows that the items were cut at the end and that the first ones were
        // kept.
        QCOMPARE(items.last(), QString("item %1").arg(ZGui::maxMenuItems));
    }

    // Entry pictures are drawn at their own size, shape kept: files as they are,
    // "!" pictures at SysIconSize; rows grow to hold them.
    void picturesAtTheirOwnSize_data()
    {
        QTest::addColumn<QSize>("file");
        QTest::addColumn<bool>("bang");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QSize>("drawn");
        QTest::newRow("32 x 16 file") << QSize(32, 16) << false << QByteArray() << QSize(32, 16);
        QTest::newRow("12 x 12 file") << QSize(12, 12) << false << QByteArray() << QSize(12, 12);
        QTest::newRow("20 x 40 file") << QSize(20, 40) << false << QByteArray() << QSize(20, 40);
        QTest::newRow("! at SysIconSize 32") << QSize(8, 8) << true << QByteArray("SysIconSize = 32\n") << QSize(32, 32);
        // A "!" picture is made into a square of SysIconSize, whatever its own shape: 40 x 10 is
        // drawn as 24 x 24, and the 8 x 8 one above is enlarged to 32 x 32.
        QTest::newRow("! at SysIconSize 24") << QSize(40, 10) << true << QByteArray("SysIconSize = 24\n") << QSize(24, 24);
    }
    void picturesAtTheirOwnSize()
    {
        QFETCH(QSize, file);
        QFETCH(bool, bang);
        QFETCH(QByteArray, settings);
        QFETCH(QSize, drawn);
        LauncherFolder f;
        QDir().mkpath(f.path("img"));
        QPixmap picture(file);
        picture.fill(Qt::red);
        QVERIFY(picture.save(f.path("img/p.png"), "PNG"));
        // A plain name is looked up in the launcher's folder. A file behind "!" is looked up from
        // the working folder, so it is given with its full path here.
        const QByteArray icon = bang ? "!" + f.path("img/p.png").toUtf8() : QByteArray("img/p.png");
        // The second entry has no picture, so all the red in the list comes from the first row.
        f.config("[MAIN]\nTabs = 1\n[SETTINGS]\n" + settings + "[LIST1]\nItems = 2\nIcon1 = " + icon
                 + "\nOption1 = one\nOption2 = two\n");
        ZGui *gui = f.start();
        gui->show();
        QCOMPARE(gui->list1->count(), 2);
        const QImage shot = gui->list1->grab().toImage();
        QRect red;
        // Joins all pixels of pure red into one rectangle, which ends up as the area the picture
        // really covers. Red anywhere else in the list would make it larger and fail the
        // comparison.
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) == QColor(Qt::red))
                    red |= QRect(x, y, 1, 1);
            }
        }
        QCOMPARE(red.size(), drawn);
        // Row and picture cell may be larger than the picture, for instance to fit the text, but
        // never smaller, or it would be cut off.
        QVERIFY(gui->list1->rowHeight() >= drawn.height());
        QVERIFY(gui->list1->pictureCell().width() >= drawn.width());
    }

    // start() has already filled the list once. CargarMenu1() does not clear it but adds the same
    // entries behind the first ones, so a second call doubles the list.
    void loadingAgainAppends()
    {
        LauncherFolder f;
        f.config("[LIST1]\nItems = 2\nOption1 = a\nOption2 = b\n");
        ZGui *gui = f.start();
        gui->CargarMenu1();
        QCOMPARE(entryTexts(gui->list1, 0), (QStringList{"a", "b", "a", "b"}));
    }

    void entryIcons_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QSize>("size"); // an invalid size: no picture
        const bool nav = TabLaunchBuild::navMenus;
        // SysIconSize does not apply to plain files: the 20 x 20 picture keeps its size although
        // 10 is set.
        QTest::newRow("relative, own size") << "img/e.png" << QByteArray("SysIconSize = 10") << QSize(20, 20);
        QTest::newRow("missing file") << "img/none.png" << QByteArray() << QSize();
        QTest::newRow("empty value") << "" << QByteArray() << QSize();
        QTest::newRow("! platform icon") << "!fm_folder_small.k" << QByteArray("SysIconSize = 12") << QSize(12, 12);
        // A missing SysIconSize means 2 pixels, unlike a given 0, which is raised to 1.
        QTest::newRow("! platform icon, size missing") << "!fm_folder_small.k" << QByteArray() << QSize(2, 2);
        QTest::newRow("! file in working folder") << "!work.png" << QByteArray("SysIconSize = 9") << QSize(9, 9);
        QTest::newRow("! alone") << "!" << QByteArray("SysIconSize = 9") << QSize();
        QTest::newRow("! unknown name") << "!no_such_icon.k" << QByteArray("SysIconSize = 9") << QSize();
        // Only the build with a menu for each tab takes a path that begins with "/", and scales it
        // like a "!" picture; the other build shows no picture. "@abs" stands for the real path,
        // which is not known until the test has made its folder.
        QTest::newRow("/ absolute") << "@abs" << QByteArray("SysIconSize = 11") << (nav ? QSize(11, 11) : QSize());
        // Sizes no screen can show are kept within 1 to 256 pixels.
        QTest::newRow("SysIconSize = 2147483647") << "!fm_folder_small.k" << QByteArray("SysIconSize = 2147483647")
                                                  << QSize(256, 256);
        QTest::newRow("SysIconSize = 30000, /") << "@abs" << QByteArray("SysIconSize = 30000")
                                                << (nav ? QSize(256, 256) : QSize());
        QTest::newRow("SysIconSize = 0") << "!fm_folder_small.k" << QByteArray("SysIconSize = 0") << QSize(1, 1);
        QTest::newRow("SysIconSize = -5") << "!work.png" << QByteArray("SysIconSize = -5") << QSize(1, 1);
        // A plain file is reduced when its longer side is over 256, with its shape kept: 1000 x
        // 500 times 0.256 gives 256 x 128.
        QTest::newRow("a 1000 x 500 file") << "img/big.png" << QByteArray() << QSize(256, 128);
    }
    void entryIcons()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, settings);
        QFETCH(QSize, size);
        LauncherFolder f;
        f.picture("img/e.png", Qt::green, 20);
        f.picture("work/work.png", Qt::blue, 30);
        f.picture("abs/a.png", Qt::yellow, 30);
        QPixmap big(1000, 500);
        big.fill(Qt::red);
        QVERIFY(big.save(f.path("img/big.png"), "PNG"));
        if (value == "@abs")
            value = f.path("abs/a.png");
        f.config("[SETTINGS]\n" + settings + "\n[LIST1]\nItems = 1\nIcon1 = " + value.toUtf8() + "\n");
        const QString before = QDir::currentPath();
        // "!work.png" is looked up from the working folder while the window is built, so the
        // folder is changed just around start() and put back before any check can leave the test.
        QDir::setCurrent(f.path("work"));
        ZGui *gui = f.start();
        QDir::setCurrent(before);
        const QPixmap icon = gui->list1->item(0)->pixmap(0);
        // A null pixmap reports 0 x 0, whereas the rows without a picture expect an invalid
        // QSize(), which is -1 x -1. The two are not equal, hence the conversion.
        QCOMPARE(icon.isNull() ? QSize() : icon.size(), size);
        // The size alone would not tell the file from some other icon scaled to 9; the blue shows
        // that work.png was really used.
        if (value == "!work.png")
            QCOMPARE(colorOf(icon), QColor(Qt::blue));
    }

    void sharedPicturesKeepThePreviousOne()
    {
        LauncherFolder f;
        f.picture("t1.png", Qt::red);
        f.picture("t3.png", Qt::blue);
        f.picture("m2.png", Qt::green);
        f.picture("m4.png", Qt::yellow);
        // t2.png, m1.png and m3.png are named here but were never created. An item whose picture
        // cannot be loaded takes over the one before it.
        f.config("[MAIN]\nTabs = 3\nTitle = T\n"
                 "[NAVTAB]\nTab1 = t1.png\nTab2 = t2.png\nTab3 = t3.png\nTab1Menu = MENU\n"
                 "[MENU]\nItem1 = a\nIcon1 = m1.png\nItem2 = b\nIcon2 = m2.png\nItem3 = c\nIcon3 = m3.png\n"
                 "Item4 = d\nIcon4 = m4.png\n");
        ZGui *gui = f.start();
        auto tabColor = [gui](int i) { return colorOf(gui->tabWidget->tabIcon(i).pixmap(16, 16)); };
        QCOMPARE(tabColor(0), QColor(Qt::red));
        QCOMPARE(tabColor(1), QColor(Qt::red));
        QCOMPARE(tabColor(2), QColor(Qt::blue));
        // Item 1 has no picture before it and stays without one; it does not take over the blue of
        // the last tab. Item 3 repeats the green of item 2.
        const QList<QColor> menu = {QColor(), QColor(Qt::green), QColor(Qt::green), QColor(Qt::yellow)};
        for (int id = 0; id < 4; ++id)
            QCOMPARE(colorOf(gui->optionsMenu->pixmap(id)), menu.at(id));
    }

    void menuStopsAtFirstEmptyItem_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QStringList>("items");
        // Item5 is missing, so the menu ends after four items and Item6 is never reached.
        QTest::newRow("four, fifth missing") << QByteArray("Item1 = a\nItem2 = b\nItem3 = c\nItem4 = d\nItem6 = f\n")
                                             << QStringList{"a", "b", "c", "d"};
        // The first item is added even when it is empty or missing, so the menu has at least one
        // item; the stop applies from the second on.
        QTest::newRow("first empty") << QByteArray("Item1 =\nItem2 = b\n") << QStringList{""};
        QTest::newRow("first missing") << QByteArray("Item2 = b\n") << QStringList{""};
        QTest::newRow("empty in between") << QByteArray("Item1 = a\nItem2 =\nItem3 = c\n") << QStringList{"a"};
    }
    void menuStopsAtFirstEmptyItem()
    {
        QFETCH(QByteArray, group);
        QFETCH(QStringList, items);
        LauncherFolder f;
        f.config("[NAVTAB]\nTab1Menu = MENU\n[MENU]\n" + group);
        ZGui *gui = f.start();
        QCOMPARE(menuTexts(gui->optionsMenu), items);
        // Ids count from 0 while the keys count from 1, so Item1 has id 0.
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(gui->optionsMenu->idAt(i), i);
        // The left soft key has to hold this very menu, not a copy, since it is the one the key
        // opens.
        QCOMPARE(gui->softKey->getOptMenu(ZSoftKey::LEFT), gui->optionsMenu);
    }

    void menuGroupOfTheBuild()
    {
        LauncherFolder f;
        // Both groups exist with different items, so the text tells which one was read: the build
        // with a menu for each tab follows Tab1Menu to FIRST, the other ignores it. With Tabs = 0
        // this also shows that the menu does not need a tab bar.
        f.config("[MAIN]\nTabs = 0\n[NAVTAB]\nTab1Menu = FIRST\n[FIRST]\nItem1 = first\n[MENU]\nItem1 = menu\n");
        ZGui *gui = f.start();
        QCOMPARE(menuTexts(gui->optionsMenu), QStringList{TabLaunchBuild::navMenus ? "first" : "menu"});
    }

    void sameUtf8TextEverywhere()
    {
        const QByteArray word = "Пуск ✓";
        LauncherFolder f;
        // The endings tell the keys apart: 1 and 2 are the left and right soft key texts while the
        // menu is closed, s and S those while it is open, and b is the second text of the entry.
        f.config("[MAIN]\nTabs = 1\nTitle = " + word + "\nSoft1 = " + word + "1\nSoft1s = " + word + "s\nSoft2s = "
                 + word + "S\nSoft2 = " + word + "2\n[NAVTAB]\nTab1Menu = MENU\n[MENU]\nItem1 = " + word
                 + "\n[LIST1]\nItems = 1\nOption1 = " + word + "\nOption1b = " + word + "b\n");
        ZGui *gui = f.start();
        const QString text = QString::fromUtf8(word);
        QCOMPARE(gui->mainWidgetTitle(), text);
        QCOMPARE(entryTexts(gui->list1, 0), QStringList{text});
        QCOMPARE(entryTexts(gui->list1, 1), QStringList{text + "b"});
        QCOMPARE(menuTexts(gui->optionsMenu), QStringList{text});
        QCOMPARE(gui->softKey->text(ZSoftKey::LEFT), text + "1");
        QCOMPARE(gui->softKey->text(ZSoftKey::RIGHT), text + "2");
        // Opening the menu exchanges both soft key texts, and closing it with Escape has to bring
        // the first pair back.
        f.key(Qt::Key_F10);
        QVERIFY(gui->optionsMenu->isOpen());
        QCOMPARE(gui->softKey->text(ZSoftKey::LEFT), text + "s");
        QCOMPARE(gui->softKey->text(ZSoftKey::RIGHT), text + "S");
        f.key(Qt::Key_Escape);
        QVERIFY(!gui->optionsMenu->isOpen());
        QCOMPARE(gui->softKey->text(ZSoftKey::LEFT), text + "1");
        QCOMPARE(gui->softKey->text(ZSoftKey::RIGHT), text + "2");
    }

    void bytesThatAreNoUtf8()
    {
        LauncherFolder f;
        // Each of these stray bytes becomes one replacement character and the text around it
        // survives. The space after \xfe is needed in the source: without it the b would be read
        // as another digit of the hexadecimal escape.
        f.config("[MAIN]\nTabs = 1\nTitle = caf\xe9\n[LIST1]\nItems = 1\nOption1 = a\xff\xfe b\n");
        ZGui *gui = f.start();
        QCOMPARE(gui->mainWidgetTitle(), QString("caf\uFFFD"));
        QCOMPARE(entryTexts(gui->list1, 0), QStringList{QString("a\uFFFD\uFFFD b")});
    }

    void missingFileGivesDefaults()
    {
        LauncherFolder f;
        ZGui *gui = f.start();
        QVERIFY(gui->tabWidget);
        // Without a file the defaults are two tabs with two empty entries each, no title, no soft
        // key texts and a menu with one empty item.
        QCOMPARE(gui->tabWidget->count(), 2);
        for (const ZListBox *list : {gui->list1, gui->list2}) {
            QCOMPARE(entryTexts(list, 0), (QStringList{"", ""}));
            QCOMPARE(entryTexts(list, 1), (QStringList{"", ""}));
            QVERIFY(list->item(0)->pixmap(0).isNull());
            QVERIFY(list->item(1)->pixmap(0).isNull());
        }
        QVERIFY(!gui->list3);
        QCOMPARE(gui->mainWidgetTitle(), QString());
        QCOMPARE(gui->softKey->text(ZSoftKey::LEFT), QString());
        QCOMPARE(gui->softKey->text(ZSoftKey::RIGHT), QString());
        QCOMPARE(menuTexts(gui->optionsMenu), QStringList{""});
        // The empty command of the one item goes to the shell, which cannot run a folder.
        f.key(Qt::Key_F10);
        f.key(Qt::Key_Return);
        // The active id shows that Return really chose the item; the window must still be there
        // after its command has failed.
        QCOMPARE(gui->optionsMenu->getActiveItemId(), 0);
        QVERIFY(gui->isVisible());
    }

    void sampleFolderOfTheBuild()
    {
        const QString name = QString("tablaunch-") + (TabLaunchBuild::navMenus ? "navmenus" : "onemenu");
        const QString program = SuitePaths::programs() + "/" + name + "/" + name;
        QVERIFY(QFile::exists(program));
        // The path only tells the window which folder to read, as the program's own path would;
        // the shipped program is not started.
        ZGui gui(program);
        QVERIFY(gui.tabWidget);
        QCOMPARE(gui.tabWidget->count(), 3);
        for (int tab = 0; tab < 3; ++tab) {
            QVERIFY(!gui.tabWidget->tabIcon(tab).isNull());
            // The cast holds because the pages of the tab widget are the lists themselves, which
            // tabCounts() checks.
            const auto *list = static_cast<ZListBox *>(gui.tabWidget->page(tab));
            QVERIFY(list->count() >= 2);
            for (int i = 0; i < list->count(); ++i) {
                QVERIFY(!list->item(i)->pixmap(0).isNull());
                QVERIFY(!list->item(i)->getSubItemText(1, 0).isEmpty());
            }
        }
        QVERIFY(!gui.mainWidgetTitle().isEmpty());
        QVERIFY(gui.optionsMenu->count() >= 2);
        for (int i = 0; i < gui.optionsMenu->count(); ++i)
            QVERIFY(!gui.optionsMenu->pixmap(gui.optionsMenu->idAt(i)).isNull());
        // The last menu item ends the launcher.
        const LauncherConfig config(gui.programDir);
        // The menu's group is found as menuGroupOfTheBuild() expects it: through Tab1Menu in one
        // build, by its fixed name in the other.
        const QString group = TabLaunchBuild::navMenus ? config.raw("NAVTAB", "Tab1Menu") : QString("MENU");
        // Exec keys count from 1, so the number of items is also the number of the last key: a
        // menu of four items must have Exec4 = quit.
        QCOMPARE(config.raw(group, QString("Exec%1").arg(gui.optionsMenu->count())), QString("quit"));
    }
};

LAUNCHER_TEST_MAIN(tst_ZGui)
#include "tst_ZGui.moc"
