/*
 * Drives the FileBrowser panel as a user would and checks which rows it lists, how they look, and
 * what it records in itself and in the global zUtils. A test usually lays out a folder through the
 * fixture, sets options on zUtils, makes a panel, calls setDir and then reads rows or sends keys.
 * Keys need the panel shown and focused, and checks of drawn text need the window exposed. Opening
 * a folder, going back and picking from the history all lead to the same few results, namely
 * currentDir, the cursor row, the history and the picked signal.
 */
#include "KeyDriver.h"
#include "PanelFixture.h"
#include "ZHoldKey.h"
#include "ZDirListing.h"
#include "ZFileName.h"
#include "ZListBoxItem.h"
#include "ZTextCheck.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

// One object serves all tests, so fx and its temporary folder last for the whole run. For that
// reason each test puts its files in a subfolder of its own name, and rows of one test meet the
// files left by the rows before.
class tst_FileBrowser : public QObject
{
    Q_OBJECT
    PanelFixture fx;

    // The caller owns the panel and holds it in a QScopedPointer, since it has no parent to delete
    // it. Options read by the constructor, such as FontSize, must be set on zUtils before this is
    // called.
    FileBrowser *panel()
    {
        auto *p = new FileBrowser(QStringLiteral("*"), false, QStringLiteral("%I%M"), nullptr, {}, 40);
        p->resize(240, 280);
        return p;
    }

    static QString lineTwo(const FileBrowser &p, int row, QString *right = nullptr)
    {
        const ZListBoxItem *it = p.item(row);
        const ZListBoxItem::SubLine line = it->subLine(it->textCell(), 1);
        if (right)
            *right = line.right;
        return it->subItemCount(it->textCell()) > 1 ? line.left : QStringLiteral("<none>");
    }

private slots:
    // Runs before each test and again before each data row, so options such as SecondLine or
    // HistoryCount set by one test do not reach the next.
    void init() { fx.reset(); }

    void constructionStyle_data()
    {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("scrollBar");
        QTest::newRow("platform font, no scroll bar") << 0 << 0;
        QTest::newRow("font 12, scroll bar") << 12 << 1;
        QTest::newRow("font 20, scroll bar 2") << 20 << 2;
    }
    void constructionStyle()
    {
        QFETCH(int, fontSize);
        QFETCH(int, scrollBar);
        zUtils->FontSize = fontSize;
        zUtils->ScrollBar = scrollBar;
        // A hold left over from another panel's window does not carry over.
        QScopedPointer<FileBrowser> before(panel());
        // Pressed and not released, so the first panel is still holding a key while the second one
        // is made.
        KeyDriver::press(before.data(), Qt::Key_2);
        QVERIFY(ZHoldKey::of(before.data())->keyHeld());
        QScopedPointer<FileBrowser> p(panel());
        QVERIFY(!ZHoldKey::of(p.data())->keyHeld());
        // Any value other than 0 gives Auto; rows 1 and 2 share the same expectation.
        QCOMPARE(p->vScrollBarMode(), scrollBar == 0 ? int(ZListBox::AlwaysOff) : int(ZListBox::Auto));
        for (int region = 0; region < ZListBox::Regions; ++region) {
            QVERIFY(p->marquee(region));
            QCOMPARE(p->ellipsis(region), QStringLiteral("..."));
            for (int state = 0; state < ZListBox::States; ++state) {
                const QFont font = p->itemFont(region, state);
                // Size 0 leaves the panel's own font in place. Any other size must reach every
                // region in every state, as a pixel size.
                if (fontSize > 0)
                    QCOMPARE(font.pixelSize(), fontSize);
                else
                    QCOMPARE(font, p->font());
            }
        }
        // No folder has been set yet, so the panel reports the working directory of the process.
        QCOMPARE(p->currentDir, QDir::currentPath());
    }

    // The folder is known at once but read only on show, so currentDir and count() disagree in
    // between. The repeated count after state() shows that asking for the state does not cause the
    // reading either.
    void aPanelIsReadOnlyWhenShown()
    {
        const QString root = fx.mkdir("later");
        fx.write("later/f.txt", "x");
        // The constructor reads no folder: the caller names the one to show.
        QScopedPointer<FileBrowser> p(panel());
        QCOMPARE(p->count(), 0);
        p->setDirWhenShown(root);
        QCOMPARE(p->count(), 0);
        QCOMPARE(p->currentDir, root);
        QCOMPARE(p->state().folder, root);
        QCOMPARE(p->count(), 0);
        p->show();
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "f.txt"}));
        // A shown panel is read at once.
        p->setDirWhenShown(fx.path("."));
        // The path ends in "/." when it is handed over, and the panel stores it cleaned.
        QCOMPARE(p->currentDir, QDir::cleanPath(fx.path(".")));
        QVERIFY(PanelFixture::names(*p).contains(QStringLiteral("later")));
    }

    void foldersFirstInCodeOrder()
    {
        const QString root = fx.mkdir("order");
        for (const char *d : {"Zeta", "alpha", "Beta", ".hidden", "-dash", " space", "9nine"})
            fx.mkdir(QStringLiteral("order/") + d);
        for (const char *f : {"b.txt", "A.txt", ".profile", "_x"})
            fx.write(QStringLiteral("order/") + f, "x");
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(root);
        // Compared by character code: space, "-", ".", digits, capitals, then small letters. The
        // row ".." is sorted in among the folders, so it comes third here; it is row 0 only where
        // no folder name starts with a lower character.
        QCOMPARE(PanelFixture::names(*p),
                 (QStringList{" space", "-dash", "..", ".hidden", "9nine", "Beta", "Zeta", "alpha", ".profile",
                              "A.txt", "_x", "b.txt"}));
        QCOMPARE(p->currentDir, root);
    }

    // Names that are not valid UTF-8 are listed, and each row leads back to
    // the entry's exact bytes: the panel opens such a folder and sizes such a file.
    void rawByteNamesAreListed()
    {
        const QByteArray root = QFile::encodeName(fx.mkdir("raw"));
        const QList<QByteArray> files = {"bad\xff\xfe.txt", "\xc3(", "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt"};
        // QTemporaryDir cannot remove what Qt cannot name.
        const auto removeRaw = qScopeGuard([&root, &files] {
            for (const QByteArray &name : files + QList<QByteArray>{"d\xff/in\xfe"})
                ::unlink((root + '/' + name).constData());
            ::rmdir((root + "/d\xff").constData());
        });
        for (const QByteArray &name : files) {
            const int fd = ::open((root + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            // Each file holds its own name, so its size equals the length of the name: 9, 2 and 12
            // bytes. A row that led to a different file would show a different size.
            QCOMPARE(::write(fd, name.constData(), size_t(name.size())), ssize_t(name.size()));
            ::close(fd);
        }
        QVERIFY(::mkdir((root + "/d\xff").constData(), 0755) == 0);
        QVERIFY(::close(::open((root + "/d\xff/in\xfe").constData(), O_WRONLY | O_CREAT, 0644)) == 0);
        zUtils->SecondLine = 1;
        zUtils->ShowDate = 0;
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(QFile::decodeName(root));
        QList<QByteArray> listed;
        // Names are turned back into bytes before comparing, which shows that nothing was lost on
        // the way through QString.
        for (int row = 0; row < p->count(); ++row)
            listed << ZFileName::encode(p->itemName(row));
        QCOMPARE(listed, (QList<QByteArray>{"..", "d\xff", "bad\xff\xfe.txt",
                                            "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt", "\xc3("}));
        // The one name that is valid UTF-8 must still read as ordinary text.
        QCOMPARE(p->itemName(3), QString::fromUtf8("файл.txt"));
        for (int row = 2; row < 5; ++row)
            QCOMPARE(lineTwo(*p, row), ZDirListing::sizeText(listed.at(row).size()));
        p->setCurrentItem(1);
        QCOMPARE(ZFileName::encode(p->currentItemPath), root + "/d\xff");
        // Opening the row takes the panel into the folder by its exact bytes, where the file with
        // the other odd name has to appear in turn.
        p->itemSelected(1);
        QCOMPARE(ZFileName::encode(p->currentDir), root + "/d\xff");
        QCOMPARE(ZFileName::encode(p->itemName(1)), QByteArray("in\xfe"));
    }

    // Below 1024 bytes the count is shown whole, below 1048576 in Kb, and from there on in Mb
    // however large it gets. The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which
    // stays in Kb and prints as 1024.00.
    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 b";
        QTest::newRow("1023") << qint64(1023) << "1023 b";
        QTest::newRow("1024") << qint64(1024) << "1.00 Kb";
        QTest::newRow("1536") << qint64(1536) << "1.50 Kb";
        QTest::newRow("1048575") << qint64(1048575) << "1024.00 Kb";
        QTest::newRow("1048576") << qint64(1048576) << "1.00 Mb";
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5120.00 Mb";
    }
    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ZDirListing::sizeText(bytes), text);
    }

    void bigFileShowsItsRealSize()
    {
        const QString dir = fx.mkdir("big");
        QFile f(dir + "/huge.bin");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the length is set, so the file stays sparse. 5 GiB cut to 32 bits would be 1 GiB
        // and show as 1024.00 Mb instead of 5120.00 Mb.
        if (!f.resize(qint64(5) * 1024 * 1024 * 1024))
            QSKIP("the temporary file system cannot hold a sparse 5 GiB file");
        f.close();
        zUtils->SecondLine = 1;
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        QCOMPARE(p->itemName(1), QStringLiteral("huge.bin"));
        QCOMPARE(lineTwo(*p, 1), QStringLiteral("5120.00 Mb"));
    }

    // A folder shows its date whenever ShowDate is on. A file shows its size on the left when only
    // sizes are on, nothing when only dates are on, and with both the date on the left and the
    // size on the right.
    void secondLineRules_data()
    {
        QTest::addColumn<int>("secondLine");
        QTest::addColumn<int>("showDate");
        QTest::addColumn<QString>("folderLine");
        QTest::addColumn<QString>("fileLeft");
        QTest::addColumn<QString>("fileRight");
        const QString date = QStringLiteral("05.03.09 14:07");
        QTest::newRow("off") << 0 << 0 << "<none>" << "<none>" << "";
        QTest::newRow("size only") << 1 << 0 << "<none>" << "1.50 Kb" << "";
        QTest::newRow("date only") << 0 << 1 << date << "<none>" << "";
        QTest::newRow("both") << 1 << 1 << date << date << "1.50 Kb";
    }
    void secondLineRules()
    {
        QFETCH(int, secondLine);
        QFETCH(int, showDate);
        QFETCH(QString, folderLine);
        QFETCH(QString, fileLeft);
        QFETCH(QString, fileRight);
        const QString dir = fx.mkdir("lines");
        fx.mkdir("lines/sub");
        fx.write("lines/f.bin", QByteArray(1536, 'x'));
        // Local time, as the panel shows it. The times are set after the file is written, because
        // writing would renew them.
        const QDateTime when(QDate(2009, 3, 5), QTime(14, 7));
        for (const QString &name : {QStringLiteral("/sub"), QStringLiteral("/f.bin")}) {
            const utimbuf times{time_t(when.toSecsSinceEpoch()), time_t(when.toSecsSinceEpoch())};
            QCOMPARE(utime(QFile::encodeName(dir + name).constData(), &times), 0);
        }
        zUtils->SecondLine = secondLine;
        zUtils->ShowDate = showDate;
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "sub", "f.bin"}));
        // The way up has no second line under any of the settings.
        QCOMPARE(lineTwo(*p, 0), QStringLiteral("<none>"));
        QString right;
        QCOMPARE(lineTwo(*p, 1, &right), folderLine);
        // With dates on, a folder's right text is one space and not empty, so code that tests it
        // for emptiness would be misled.
        if (showDate)
            QCOMPARE(right, QStringLiteral(" "));
        QCOMPARE(lineTwo(*p, 2, &right), fileLeft);
        QCOMPARE(right, fileRight);
    }

    // At FontSize 16, in one panel and in either panel of two, the size keeps its
    // whole text and the date gives way; a name with a line break stays on one
    // line, with a mark where the break is.
    void rowsAsDrawn_data()
    {
        // The narrower widths are those of a panel that shares the window with another. 79 pixels
        // leave too little for a date and a size side by side at this font size.
        QTest::addColumn<int>("width");
        QTest::newRow("one panel") << 240;
        QTest::newRow("active of two") << 119;
        QTest::newRow("inactive of two") << 79;
    }
    void rowsAsDrawn()
    {
        QFETCH(int, width);
        const QString dir = fx.mkdir("drawn");
        // One byte short of 1 MiB gives "1024.00 Kb", ten characters, a long text to fit beside a
        // date.
        fx.write("drawn/big.bin", QByteArray(1048575, 'x'));
        fx.write("drawn/two\nlines", QByteArray(1, 'x'));
        zUtils->SecondLine = 1;
        zUtils->ShowDate = 1;
        zUtils->FontSize = 16;
        QScopedPointer<FileBrowser> p(panel());
        p->resize(width, 280);
        p->setDir(dir);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.data()));
        const QStringList lines = ZTextCheck::lines(p->viewport());
        // The lines are those really drawn. The size must be among them uncut, and on failure the
        // message lists everything that was found.
        QVERIFY2(lines.contains(QStringLiteral("1024.00 Kb")), qPrintable(lines.join(u'|')));
        QVERIFY(!lines.join(u'|').contains(u'\n'));
        // In the 79 pixel panel the name may be cut short, so it is checked only at 240 and 119.
        // The mark is the character U+21B5, put where the line break was.
        if (width > 100)
            QVERIFY2(lines.contains(QString(QStringLiteral("two")) + QChar(0x21b5) + QStringLiteral("lines")),
                     qPrintable(lines.join(u'|')));
    }

    // An empty folder still offers the way up. For the root both no such row and a single one are
    // accepted.
    void emptyFolderAndRoot()
    {
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(fx.mkdir("empty"));
        QCOMPARE(PanelFixture::names(*p), QStringList{".."});
        p->setDir(QStringLiteral("/"));
        QCOMPARE(p->currentDir, QStringLiteral("/"));
        QVERIFY(PanelFixture::names(*p).count(QStringLiteral("..")) <= 1);
    }

    // Three different reasons for a failed reading have to end in the same state.
    void unreadableFolderEmptiesThePanel_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a file") << "file";
        QTest::newRow("no read permission") << "noperm";
    }
    void unreadableFolderEmptiesThePanel()
    {
        QFETCH(QString, what);
        const QString good = fx.mkdir("good");
        fx.write("good/x", "1");
        QString bad = fx.path("nothing-here");
        if (what == QLatin1String("file")) {
            bad = good + "/x";
        } else if (what == QLatin1String("noperm")) {
            if (geteuid() == 0)
                QSKIP("root reads every folder; run as a normal user to check missing read permission");
            bad = fx.mkdir("locked");
            // Write and execute without read: the folder can be entered but not listed.
            QFile::setPermissions(bad, QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(good);
        QVERIFY(p->count() > 0);
        p->setDir(bad);
        QCOMPARE(p->count(), 0);
        // The list is emptied while currentDir keeps the last folder that could be read, so the
        // two no longer match after a failure.
        QCOMPARE(p->currentDir, good);
        // Gives the locked folder its read permission back, so that the temporary tree can be
        // cleaned up.
        QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void linksAmongFoldersAndFiles()
    {
        const QString dir = fx.mkdir("links");
        fx.mkdir("links/target");
        fx.write("links/t.txt", QByteArray(1030, 'x'));
        QVERIFY(QFile::link(dir + "/target", dir + "/dirlink"));
        QVERIFY(QFile::link(dir + "/t.txt", dir + "/filelink"));
        QVERIFY(QFile::link(dir + "/gone", dir + "/dangling"));
        zUtils->SecondLine = 1;
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        // A link is placed by what it points at, so dirlink stands among the folders and filelink
        // among the files. The dangling link is not listed.
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "dirlink", "target", "filelink", "t.txt"}));
        // Row 3 is the link, yet it shows the size of its target: 1030 / 1024 is 1.006, printed as
        // 1.01.
        QCOMPARE(lineTwo(*p, 3), QStringLiteral("1.01 Kb"));
    }

    // Size, date and picture are read when a row is first needed, so a row
    // drawn after its file changed shows the file as it is then.
    void aRowShowsItsFileAsItIsWhenFirstDrawn()
    {
        fx.mkdir("prog/img");
        const char *names[] = {"exec", "file"};
        for (int i = 0; i < 2; ++i) {
            // Each picture has its own width, 10 for exec and 11 for file, so the width alone
            // tells which one a row uses.
            QPixmap pix(10 + i, 10);
            pix.fill(Qt::blue);
            QVERIFY(pix.save(fx.path(QStringLiteral("prog/img/%1.png").arg(names[i]))));
        }
        const QString dir = fx.mkdir("changing");
        fx.write("changing/grows.sh", "x");
        zUtils->SecondLine = 1;
        zUtils->ShowDate = 1;
        QScopedPointer<FileBrowser> p(panel());
        p->programDir = fx.path("prog/");
        p->setDir(dir);
        // Only names are read here. Asking for the second line or the picture now would make the
        // row read its file before the change.
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "grows.sh"}));
        const QString file = dir + "/grows.sh";
        fx.write("changing/grows.sh", QByteArray(1536, 'x'));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QDateTime when(QDate(2021, 3, 4), QTime(5, 6));
        QFile f(file);
        // The time is set last, after the new contents, which would have renewed it. ReadWrite
        // opens the file without emptying it.
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.data()));
        // Paints at once instead of waiting for the event loop, so the row has been drawn when its
        // texts are checked.
        p->repaint();
        QString right;
        QCOMPARE(lineTwo(*p, 1, &right), ZUtils::formatDateTime(when));
        QCOMPARE(right, QStringLiteral("1.50 Kb"));
        QCOMPARE(p->item(1)->pixmap(0).width(), 10); // exec.png
    }

    void iconsComeFromTheProgramFolder()
    {
        fx.mkdir("prog/img");
        const char *names[] = {"back", "link", "folder", "exec", "file"};
        // The width serves as a label: back 10, link 11, folder 12, exec 13, file 14.
        for (int i = 0; i < 5; ++i) {
            QPixmap pix(10 + i, 10);
            pix.fill(Qt::blue);
            QVERIFY(pix.save(fx.path(QStringLiteral("prog/img/%1.png").arg(names[i]))));
        }
        const QString dir = fx.mkdir("icons");
        fx.mkdir("icons/d");
        fx.write("icons/run.sh", "#!/bin/sh\n");
        QFile::setPermissions(dir + "/run.sh", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        fx.write("icons/plain.txt", "text");
        QVERIFY(QFile::link(dir + "/d", dir + "/l"));
        QScopedPointer<FileBrowser> p(panel());
        p->programDir = fx.path("prog/");
        p->setDir(dir);
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "d", "l", "plain.txt", "run.sh"}));
        // One width per listed row: the way up, the folder, the link, the plain file, the runnable
        // file. The link gets the link picture although it points at a folder, and run.sh gets the
        // exec picture through its permission.
        const int widths[] = {10, 12, 11, 14, 13};
        for (int row = 0; row < 5; ++row)
            QCOMPARE(p->item(row)->pixmap(0).width(), widths[row]);
        // One picture shared by all rows that show it.
        fx.mkdir("icons/e");
        // Read again so that the new folder e appears in row 2, next to d in row 1. Equal cache
        // keys mean that both rows hold the same pixmap data and not two loaded copies.
        p->setDir(dir);
        QCOMPARE(p->item(1)->pixmap(0).cacheKey(), p->item(2)->pixmap(0).cacheKey());
    }

    // Key 0 switches multi-select on and off. While it is on, the other rows gain a check box
    // cell, but ".." keeps its layout without one.
    void multiSelectLayout()
    {
        const QString dir = fx.mkdir("multi");
        fx.mkdir("multi/d");
        fx.write("multi/a.mp3", "x");
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        p->show();
        p->setFocus();
        KeyDriver::click(p.data(), Qt::Key_0);
        QVERIFY(p->checkedListBox);
        QCOMPARE(p->count(), 3);
        QCOMPARE(p->item(0)->itemType(), QStringLiteral("%I%M"));
        QVERIFY(p->item(0)->pixmap(0).isNull());
        // In multi-select the first row has no picture and an empty item name, though its text is
        // still "..". Code that collects names must expect this empty one.
        QCOMPARE(p->itemName(0), QString());
        QCOMPARE(p->item(0)->getSubItemText(1, 0), QStringLiteral(".."));
        for (int row = 1; row < 3; ++row) {
            QCOMPARE(p->item(row)->itemType(), QStringLiteral("%C%I%M"));
            QVERIFY(!p->itemChecked(row));
        }
        QCOMPARE(p->itemName(2), QStringLiteral("a.mp3"));
        KeyDriver::click(p.data(), Qt::Key_0);
        QVERIFY(!p->checkedListBox);
        QCOMPARE(p->item(1)->itemType(), QStringLiteral("%I%M"));
    }

    // One walk through the tree by keys: up by the first row, down by Return, up again by F3. Each
    // step builds on the cursor and folder left by the one before.
    void navigationByKeys()
    {
        const QString top = fx.mkdir("nav/a/b");
        fx.mkdir("nav/a/b/c");
        fx.mkdir("nav/a/x");
        QScopedPointer<FileBrowser> p(panel());
        QSignalSpy picked(p.data(), &FileBrowser::picked);
        QSignalSpy filePicked(p.data(), &FileBrowser::isFilePicked);
        p->setDir(top);
        p->show();
        p->setFocus();
        // Selecting ".." lists the parent with the cursor on the folder left.
        p->setCurrentItem(0);
        KeyDriver::click(p.data(), Qt::Key_Return);
        QCOMPARE(p->currentDir, fx.path("nav/a"));
        QCOMPARE(p->itemName(p->currentItem()), QStringLiteral("b"));
        QCOMPARE(picked.count(), 1);
        // The signal carries the path as it was put together, with "/.." at its end, while
        // currentDir and the history hold the cleaned folder.
        QCOMPARE(picked.at(0).at(0).toString(), top + "/..");
        QCOMPARE(p->history.last(), fx.path("nav/a"));
        // The panel's folder is the one it shows, the path it was opened by is the last path.
        QCOMPARE(zUtils->panel1Path(), fx.path("nav/a"));
        QCOMPARE(zUtils->Panel1LastPath, top + "/..");
        // Into b, cursor on the first row.
        KeyDriver::click(p.data(), Qt::Key_Return);
        QCOMPARE(p->currentDir, top);
        QCOMPARE(p->currentItem(), 0);
        QCOMPARE(p->history.last(), top);
        // C goes back up, cursor on b.
        KeyDriver::click(p.data(), Qt::Key_F3);
        QCOMPARE(p->currentDir, fx.path("nav/a"));
        QCOMPARE(p->itemName(p->currentItem()), QStringLiteral("b"));
        // One emission for the whole sequence, so the two Return presses gave none and it comes
        // from going back. There the picked path is the clean folder name, without "/..".
        QCOMPARE(filePicked.count(), 1);
        QCOMPARE(filePicked.at(0).at(0).toBool(), false);
        QCOMPARE(picked.last().at(0).toString(), fx.path("nav/a"));
        QCOMPARE(zUtils->panel1Path(), fx.path("nav/a"));
        QCOMPARE(zUtils->panel1Highlighted(), QStringList{fx.path("nav/a/b")});
        QCOMPARE(p->currentItemPath, fx.path("nav/a/b"));
    }

    void goBackAtTheRoot()
    {
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(QStringLiteral("/"));
        QSignalSpy picked(p.data(), &FileBrowser::picked);
        // The root has no parent, so the folder stays the same. The call still counts as a move:
        // picked is emitted and the root is entered in the history.
        p->GoBack();
        QCOMPARE(p->currentDir, QStringLiteral("/"));
        QCOMPARE(p->currentItem(), 0);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("/"));
        QCOMPARE(p->history, QStringList{"/"});
    }

    // The name looked for is the part after the last slash, but a slash at the very start is not
    // cut off. "/alpha" therefore matches no row, and any name without a match puts the cursor on
    // the first row.
    void setPrevCurrentItemFindsTheName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("last component") << "tmp/x/beta" << "beta";
        QTest::newRow("bare name") << "gamma" << "gamma";
        QTest::newRow("leading slash kept") << "/alpha" << "..";
        QTest::newRow("unknown") << "tmp/none" << "..";
    }
    void setPrevCurrentItemFindsTheName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        const QString dir = fx.mkdir("prev");
        for (const char *d : {"alpha", "beta", "gamma"})
            fx.mkdir(QStringLiteral("prev/") + d);
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        // The cursor starts on beta, so a result of ".." shows that it was moved there and did not
        // simply stay.
        p->setCurrentItem(2);
        p->setPrevCurrentItem(path);
        QCOMPARE(p->itemName(p->currentItem()), name);
    }

    void selectingAFileStoresItsPath()
    {
        const QString dir = fx.mkdir("sel");
        const QString file = fx.write("sel/note.txt", "short");
        // The active panel and the number passed to the constructor are both 2, so path, last path
        // and highlight must land in the values of panel 2 and leave those of panel 1 empty.
        zUtils->activePanel = 2;
        QScopedPointer<FileBrowser> p(new FileBrowser("*", false, "%I%M", nullptr, {}, 40, 2));
        p->setDir(dir);
        p->setCurrentItem(1);
        p->itemSelected(1);
        QCOMPARE(p->currentItemPath, file);
        QCOMPARE(zUtils->panel2Path(), dir);
        QCOMPARE(zUtils->Panel2LastPath, file);
        QCOMPARE(zUtils->panel2Highlighted(), QStringList{file});
        QVERIFY(zUtils->panel1Highlighted().isEmpty());
    }

    void selectionToggles()
    {
        const QString dir = fx.mkdir("toggle");
        for (const char *f : {"a.mp3", "b.MP3", "c.txt", "README"})
            fx.write(QStringLiteral("toggle/") + f, "x");
        fx.mkdir("toggle/dir.mp3");
        // Short enough for the 80 ms wait below to outlast it and turn the press into a long one.
        zUtils->HoldTime = 30;
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        p->show();
        p->setFocus();
        // Collects the names of the checked rows in list order, folders before files. The ".." row
        // does not show up in the results below even after all rows were checked.
        auto checked = [&] {
            QStringList out;
            for (int i = 0; i < p->count(); ++i) {
                if (p->itemChecked(i))
                    out << p->itemName(i);
            }
            return out;
        };
        // # outside multi-select: nothing.
        KeyDriver::click(p.data(), Qt::Key_NumberSign);
        QVERIFY(!p->checkedListBox);
        // Short *: multi-select on, all checked.
        KeyDriver::click(p.data(), Qt::Key_Asterisk);
        QVERIFY(p->checkedListBox);
        QCOMPARE(checked(), (QStringList{"dir.mp3", "README", "a.mp3", "b.MP3", "c.txt"}));
        QVERIFY(p->allSelected);
        // #: inverted, toggle cleared.
        KeyDriver::click(p.data(), Qt::Key_NumberSign);
        // Everything was checked, so inverting leaves nothing. The toggle is cleared as well,
        // otherwise the next short press would uncheck instead of check.
        QCOMPARE(checked(), QStringList());
        QVERIFY(!p->allSelected);
        // Long * on a.mp3: every name ending in .mp3, any case, folders too.
        p->setPrevCurrentItem(QStringLiteral("a.mp3"));
        // Press and release are sent apart, because click() leaves no time in between for the
        // hold.
        KeyDriver::press(p.data(), Qt::Key_Asterisk);
        QTest::qWait(80);
        KeyDriver::release(p.data(), Qt::Key_Asterisk);
        // The folder dir.mp3 is taken along by its ending, although a folder under the cursor
        // cannot start such a selection, as the next test shows.
        QCOMPARE(checked(), (QStringList{"dir.mp3", "a.mp3", "b.MP3"}));
        QVERIFY(p->allSelected);
        // The shared toggle: the next short * unchecks all.
        KeyDriver::click(p.data(), Qt::Key_Asterisk);
        QCOMPARE(checked(), QStringList());
        QVERIFY(!p->allSelected);
    }

    void sameSelectedIgnoresFoldersAndDotlessNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no dot") << "README";
        QTest::newRow("folder") << "dir.mp3";
    }
    // Without a usable ending under the cursor the call does nothing at all; it does not even
    // switch multi-select on.
    void sameSelectedIgnoresFoldersAndDotlessNames()
    {
        QFETCH(QString, name);
        const QString dir = fx.mkdir("same");
        fx.write("same/README", "x");
        fx.write("same/a.mp3", "x");
        fx.mkdir("same/dir.mp3");
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        p->setPrevCurrentItem(name);
        p->setSameSelected();
        QVERIFY(!p->checkedListBox);
        QVERIFY(!p->allSelected);
    }

    // allSelected is a plain toggle that outlives the multi-select it was set in. After
    // setCheckedListBox() it is still true, so the next setAllSelected() takes its unchecking turn
    // and only the one after that checks the rows.
    void allSelectedLeftOverUnchecksFirst()
    {
        const QString dir = fx.mkdir("left");
        fx.write("left/a", "x");
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        p->setAllSelected();
        p->setCheckedListBox();
        QVERIFY(p->allSelected);
        p->setAllSelected();
        QVERIFY(!p->itemChecked(1));
        p->setAllSelected();
        QVERIFY(p->itemChecked(1));
    }

    void refreshKeepsTheCursor()
    {
        const QString dir = fx.mkdir("refresh");
        fx.write("refresh/a", "x");
        fx.write("refresh/b", "x");
        QScopedPointer<FileBrowser> p(panel());
        p->setDir(dir);
        // Before any cursor move the listed folder is re-read.
        fx.write("refresh/c", "x");
        p->slot_refreshCurrentDir();
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "a", "b", "c"}));
        p->setCurrentItem(2);
        // "0" sorts before a and pushes b from row 2 to row 3. The cursor has to follow the name,
        // not the row number.
        fx.write("refresh/0", "x");
        p->slot_refreshCurrentDir();
        QCOMPARE(PanelFixture::names(*p), (QStringList{"..", "0", "a", "b", "c"}));
        QCOMPARE(p->itemName(p->currentItem()), QStringLiteral("b"));
    }

    void pageKeys()
    {
        const QString dir = fx.mkdir("pages");
        for (int i = 0; i < 40; ++i)
            fx.write(QStringLiteral("pages/f%1").arg(i, 2, 10, QLatin1Char('0')), "x");
        QScopedPointer<FileBrowser> p(panel());
        // Room for exactly eight rows plus the frame. The row height is known only once the panel
        // exists, so the size given by panel() is replaced here.
        p->resize(240, p->rowHeight() * 8 + 2 * p->frameWidth());
        p->setDir(dir);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.data()));
        p->setFocus();
        p->setCurrentItem(0);
        KeyDriver::click(p.data(), Qt::Key_PageDown);
        // A page moves the cursor by seven rows, one less than fit, so from row 0 it lands on the
        // last visible row and the view need not scroll.
        QCOMPARE(p->currentItem(), 7);
        QCOMPARE(p->bottomItem(), 7);
        KeyDriver::click(p.data(), Qt::Key_PageUp);
        QCOMPARE(p->currentItem(), 0);
        p->setCurrentItem(38);
        KeyDriver::click(p.data(), Qt::Key_PageDown);
        // With ".." and 40 files the last row is 40, so 38 + 7 stops there. In the same way 3 - 7
        // stops at 0.
        QCOMPARE(p->currentItem(), 40);
        p->setCurrentItem(3);
        KeyDriver::click(p.data(), Qt::Key_PageUp);
        QCOMPARE(p->currentItem(), 0);
    }

    void historyRules()
    {
        const QString a = fx.mkdir("h/a"), b = fx.mkdir("h/b"), c = fx.mkdir("h/c"), d = fx.mkdir("h/d");
        zUtils->HistoryCount = 3;
        QScopedPointer<FileBrowser> p(panel());
        for (const QString &dir : {a, b, c, d})
            p->addToHistory(dir);
        // Room for three, so the oldest entry, a, is dropped when d arrives.
        QCOMPARE(p->history, (QStringList{b, c, d}));
        p->addToHistory(c);
        // A folder is listed once and moves to the end when it comes again. The list was full, so
        // b, the oldest, goes as well and only two entries remain.
        QCOMPARE(p->history, (QStringList{d, c}));
        // The path is cleaned as text: b has no folder x, yet "x/.." cancels out and b is stored.
        p->addToHistory(b + "/x/..");
        QCOMPARE(p->history.last(), b);
        // For a file its folder is stored.
        p->addToHistory(fx.write("h/a/file.txt", "x"));
        QCOMPARE(p->history.last(), a);
        // A doubled slash at the start is reduced to one, so the same folder is not kept in two
        // spellings.
        p->addToHistory("/" + d);
        QCOMPARE(p->history.last(), d);
        QCOMPARE(p->history.size(), 3);
        // Even with a count of 0 the newest folder is kept, so the list is not empty after an
        // addition.
        zUtils->HistoryCount = 0;
        QScopedPointer<FileBrowser> fresh(panel());
        fresh->addToHistory(c);
        fresh->addToHistory(b);
        QCOMPARE(fresh->history, QStringList{b});
    }

    void historyDialogOpensTheChoice()
    {
        const QString a = fx.mkdir("hd/a"), b = fx.mkdir("hd/b");
        QScopedPointer<FileBrowser> p(panel());
        p->slot_history(); // empty: no dialog, nothing happens
        QVERIFY(!KeyDriver::topDialog());
        p->addToHistory(a);
        p->addToHistory(b);
        p->setDir(b);
        QSignalSpy picked(p.data(), &FileBrowser::picked);
        // Has to be arranged before slot_history(), which does not return until the dialog is
        // closed. Return is pressed without moving the cursor, and the choice is a, not the
        // current folder b.
        KeyDriver::whenDialogRuns([](QWidget *dlg) {
            KeyDriver::click(dlg, Qt::Key_Return);
        });
        p->slot_history();
        QCOMPARE(p->currentDir, a);
        QCOMPARE(picked.count(), 1);
        // The chosen folder moves to the end, so b is now the one before the current folder and
        // the next dialog offers it first.
        QCOMPARE(p->history, (QStringList{b, a}));
        QCOMPARE(zUtils->Panel1LastPath, a);
        // A folder deleted meanwhile leaves the panel as it is.
        QVERIFY(QDir(b).removeRecursively());
        // Return now picks b, which is gone. Folder and signal count stay as they were, so a
        // failed choice is not announced as picked.
        KeyDriver::answerNextDialog(Qt::Key_Return);
        p->slot_history();
        QCOMPARE(p->currentDir, a);
        QCOMPARE(picked.count(), 1);
    }
};

// The panels are widgets and need an application object before the first one is made; QTEST_MAIN
// creates it ahead of the tests.
QTEST_MAIN(tst_FileBrowser)
#include "tst_FileBrowser.moc"
