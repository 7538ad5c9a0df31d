/*
 * Drives readMounts with hand-written mount tables, sizeText with fixed byte counts, and the
 * dialog with both the kernel's table and a generated one. The parsing tests compare parallel
 * lists of devices, mount points and types, and the dialog tests walk the rows of detailView in
 * the order of those lists. Tables are written through the fixture fx, which is reset before each
 * test function and each data row. The last test reaches the dialog by way of a file panel instead
 * of constructing it.
 */
#include "DialogScript.h"
#include "OpsPanel.h"
#include "Watchdog.h"
#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZFSPropsDialog.h"

class tst_ZFSPropsDialog : public QObject
{
    Q_OBJECT
    PanelFixture fx;

private slots:
    void init() { fx.reset(); }

    void mountsFilter()
    {
        // Three of the six lines stay: two with a device under /dev, and devpts, whose mount point
        // lies there. proc and tmpfs have /dev in neither field, and the last line has no mount
        // point. The run of blanks in the mmcblk0p1 line counts as one separator.
        const QString table = fx.write("mounts",
                                       "/dev/sda1 / ext4 rw,relatime 0 0\n"
                                       "proc /proc proc rw 0 0\n"
                                       "devpts /dev/pts devpts rw 0 0\n"
                                       "tmpfs\t/run   tmpfs rw 0 0\n"
                                       "/dev/mmcblk0p1   /mmc/mmca1 vfat rw 0 0\n"
                                       "/dev/broken\n");
        // readMounts appends: an entry already in a list stays in front of the new ones.
        QStringList devices{"kept"}, mounts, types;
        ZFSPropsDialog::readMounts(table, &devices, &mounts, &types);
        QCOMPARE(devices, (QStringList{"kept", "/dev/sda1", "devpts", "/dev/mmcblk0p1"}));
        QCOMPARE(mounts, (QStringList{"/", "/dev/pts", "/mmc/mmca1"}));
        QCOMPARE(types, (QStringList{"ext4", "devpts", "vfat"}));
        // A table that does not exist adds nothing to the list.
        QStringList none;
        ZFSPropsDialog::readMounts(fx.path("missing"), &none, &mounts, &types);
        QVERIFY(none.isEmpty());
    }

    // The kernel escapes a blank, tab, line break or backslash in a name as three
    // octal digits; any other byte, a Unicode blank among them, is part of the name.
    void mountsEscapes()
    {
        // \040 becomes a blank, \011 a tab and \134 a backslash, and a blank gained this way does
        // not end the field. \8 is not octal and \04 has only two digits, so both stay as written.
        const QString table = fx.write("mounts",
                                       "/dev/sdb1 /media/my\\040disk\\011two\\134x ext4 rw 0 0\n"
                                       "/dev/sdc1 /media/wide\xe2\x80\x80gap vfat rw 0 0\n"
                                       "/dev/sdd1 /media/not\\8scape\\04 vfat rw 0 0\n");
        QStringList devices, mounts, types;
        ZFSPropsDialog::readMounts(table, &devices, &mounts, &types);
        QCOMPARE(devices, (QStringList{"/dev/sdb1", "/dev/sdc1", "/dev/sdd1"}));
        QCOMPARE(mounts, (QStringList{"/media/my disk\ttwo\\x", QString::fromUtf8("/media/wide\u2000gap"),
                                      "/media/not\\8scape\\04"}));
        QCOMPARE(types, (QStringList{"ext4", "vfat", "vfat"}));
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("512 KiB") << qint64(512) * 1024 << "512.00 Kb";
        QTest::newRow("3 MiB") << (qint64(3) << 20) << "3.00 Mb";
        QTest::newRow("1.5 MiB") << qint64(1536) * 1024 << "1.50 Mb";
        // Gigabytes are still given in Mb: 100 * 1024 = 102400.
        QTest::newRow("100 GiB") << (qint64(100) << 30) << "102400.00 Mb";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ZFSPropsDialog::sizeText(bytes), text);
    }

    // The rows follow the kernel's table: a device-backed entry gives its three
    // rows and, where the mount point can be queried, size and free space.
    void rowsOfTheRealTable()
    {
        QStringList devices, mounts, types;
        // The dialog reads the table again for itself, so the comparison holds only while nothing
        // is mounted or unmounted in between.
        ZFSPropsDialog::getFileSystems(&devices, &mounts, &types);
        ZFSPropsDialog dlg;
        QCOMPARE(dlg.mainWidgetTitle(), zUtils->msg(IDS_FS));
        ZDetailView *view = dlg.detailView;
        QCOMPARE(view->item(0)->type(), int(ZDetailItem::Header));
        QCOMPARE(view->item(0)->text(), zUtils->msg(IDS_FILESYSTEMS));
        QCOMPARE(view->item(1)->type(), int(ZDetailItem::Separator));
        // Row at which the next entry starts, after the header and its separator. An entry takes 3
        // rows, 2 more if size and free space are known, and a separator: 4 or 6 in all.
        int at = 2;
        for (int i = 0; i < devices.size(); ++i) {
            QCOMPARE(view->item(at)->title(), zUtils->msg(IDS_FileSystem));
            QCOMPARE(view->item(at)->text(), devices.at(i));
            QCOMPARE(view->item(at + 1)->text(), mounts.at(i));
            QCOMPARE(view->item(at + 2)->title(), zUtils->msg(IDS_FileSystemType));
            QCOMPARE(view->item(at + 2)->text(), types.at(i));
            at += 3;
            if (view->item(at)->title() == zUtils->msg(IDS_FileSystemSize)) {
                QCOMPARE(view->item(at + 1)->title(), zUtils->msg(IDS_FileSystemFree));
                at += 2;
            }
            QCOMPARE(view->item(at)->type(), int(ZDetailItem::Separator));
            ++at;
        }
        QCOMPARE(view->count(), at);
    }

    // A machine with many mounts (containers, bind mounts) still gets its
    // dialog: 1,000 mount lines give their rows, every one, in linear time.
    void manyMountLines()
    {
        constexpr int lines = 1000;
        QByteArray table;
        // Each line is mounted at the fixture's own folder, which can be queried, so each entry
        // has the full 6 rows. The path goes in unescaped and must hold no blank.
        for (int i = 0; i < lines; ++i)
            table += "/dev/loop" + QByteArray::number(i) + " " + QFile::encodeName(fx.path(QString())) + " ext4 rw 0 0\n";
        const QString path = fx.write("mounts", table);
        Watchdog watchdog("the file systems dialog of 1,000 mount lines");
        ZFSPropsDialog dlg(path);
        dlg.show();
        QCoreApplication::processEvents();
        ZDetailView *view = dlg.detailView;
        // 2 + 1000 * 6 = 6002 rows; the last entry starts at row 2 + 999 * 6 = 5996 and names
        // /dev/loop999.
        QCOMPARE(view->count(), 2 + lines * 6);
        QCOMPARE(view->item(2 + (lines - 1) * 6)->text(), QStringLiteral("/dev/loop%1").arg(lines - 1));
    }

    void okEndsIt()
    {
        auto panel = std::make_unique<FileBrowser>(QStringLiteral("*"), false, QStringLiteral("%I%M"), nullptr,
                                                   Qt::WindowFlags{}, 40);
        bool ran = false;
        // Set up before the slot is called, because the dialog is met and closed inside
        // slot_freespaces: ran is checked as soon as that returns.
        KeyDriver::whenDialogRuns([&ran](QWidget *d) {
            ran = d->isVisible();
            KeyDriver::click(d, Qt::Key_F10);
        });
        panel->slot_freespaces();
        QVERIFY(ran);
        QVERIFY(!KeyDriver::topDialog());
    }
};

QTEST_MAIN(tst_ZFSPropsDialog)
#include "tst_ZFSPropsDialog.moc"
