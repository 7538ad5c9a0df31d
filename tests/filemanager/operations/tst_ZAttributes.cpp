/*
 * Runs the properties and permission commands on real files in a temporary folder and reads the
 * results back from the disk. Some tests go through the panel's slots, others call ZAttributes
 * directly. A test that uses the panel makes its files and sets their modes first and calls
 * ops.reset() afterwards, because that is when the panel lists the folder. Dialog answers are
 * registered before the command starts, since the dialogs come and go inside that call and the
 * test checks them once it returns.
 */
#include "DialogScript.h"
#include "OpsFixture.h"
#include "OpsPanel.h"
#include "RecordingObserver.h"
#include "ZAttributes.h"
#include "ZNumModule.h"

using namespace ops;

namespace {
// The nine permission bits of path, without file type or set-id bits. It gives -1 when stat()
// fails, a value no expected mode equals, so a vanished file fails the comparison.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(ZFileName::encode(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}

class tst_ZAttributes : public QObject
{
    Q_OBJECT
    OpsPanel ops;
    QString src;

private slots:
    // QTest calls this before each data row as well, so no row sees files or modes left by the one
    // before.
    void init()
    {
        src = ops.freshSource();
    }

    // A name that is not valid UTF-8: the picker shows its mode and sets it,
    // the properties show its size and rights and its name as the user reads it.
    void rawByteName()
    {
        const QByteArray at = QFile::encodeName(src) + "/bad\xff\xfe";
        // 1536 bytes are 1.5 × 1024, which is where the "1.5 Kb" expected below comes from.
        QVERIFY(writeFile(at, QByteArray(1536, 'x')));
        ::chmod(at.constData(), 0640);
        ops.reset(src, src);
        QVERIFY(ops.selectBytes("bad\xff\xfe"));
        // Stays -1 if the picker never opens, so the comparison with 640 cannot pass by chance.
        int shown = -1;
        DialogScript script;
        script.on("ZNumPickerDlg", [&shown](QWidget *d) {
            shown = d->findChild<ZNumModule *>()->getValue();
            for (int k : {Qt::Key_6, Qt::Key_0, Qt::Key_0, Qt::Key_F10})
                KeyDriver::click(d, k);
        });
        ops.panel->slot_attrs();
        QVERIFY(script.done());
        // The picker holds the mode as a decimal number with the same digits as the octal one:
        // mode 0640 is shown as 640, not as its value 416.
        QCOMPARE(shown, 640);
        QCOMPARE(modeOf(ZFileName::decode(at)), 0600);
        const QString text = ZAttributes::propertiesText(ZFileName::decode(at));
        const QString r(QChar::ReplacementCharacter);
        // Each of the two invalid bytes reads as one replacement character, so the shown name ends
        // in two of them although the file keeps its own bytes.
        QVERIFY(text.contains(zUtils->msg(IDS_FILE) + ": " + src + "/bad" + r + r));
        QVERIFY(text.contains("1.5 Kb"));
        // The rights message goes in without its first character, and a line break is required in
        // that place. The tail is the file type followed by three groups of rights, here for 0600.
        QVERIFY(text.endsWith("\n" + zUtils->msg(IDS_RIGHTS).mid(1) + "-rw- --- ---"));
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << "1023";
        QTest::newRow("1024") << qint64(1024) << "1 Kb";
        QTest::newRow("1536") << qint64(1536) << "1.5 Kb";
        // 1000000 / 1024 is exactly 976.5625, and the text is expected to stop at three decimals.
        QTest::newRow("1000000") << qint64(1000000) << "976.562 Kb";
        QTest::newRow("1048576") << qint64(1048576) << "1 Mb";
        // Mb is the largest unit expected: 5 × 1024 = 5120. The shift is done on a qint64 because
        // 5 << 30 does not fit a 32-bit int.
        QTest::newRow("5 GiB") << (qint64(5) << 30) << "5120 Mb";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ZAttributes::sizeText(bytes), text);
    }

    // The box has to show the folder's own size as QFileInfo gives it, not the sum of what is
    // inside.
    void propertiesOfAFolder()
    {
        ops.fx.mkdir("src/d");
        for (int i = 0; i < 20; ++i)
            ops.fx.write(QString("src/d/f%1").arg(i), QByteArray(5000, 'x'));
        ::chmod(QFile::encodeName(src + "/d").constData(), 0755);
        ops.reset(src, src);
        QVERIFY(ops.select("d"));
        DialogScript script;
        script.answer("dlgw", Qt::Key_Return);
        ops.panel->slot_properties();
        QVERIFY(script.done());
        const QFileInfo info(src + "/d");
        const QString expected = zUtils->msg(IDS_PROPERTIES_CONTENT)
                                     .arg(src + "/d", QString::number(info.size()), info.lastModified().toString(),
                                          zUtils->msg(IDS_FOLDER), info.owner(), info.group())
                                 + zUtils->msg(IDS_RIGHTS) + "drwx r-x r-x";
        QCOMPARE(script.seen().first().title, zUtils->msg(IDS_PROPERTIES));
        QCOMPARE(script.seen().first().text, expected);
        // The files add up to 20 × 5000 = 100000 bytes. As that number is not in the expected
        // text, the equality above shows that the contents were not added up.
        QVERIFY(!expected.contains("100000"));
    }

    void propertiesOfAFile()
    {
        const QString f = ops.fx.write("src/f", QByteArray(1536, 'x'));
        ::chmod(QFile::encodeName(f).constData(), 0640);
        const QString text = ZAttributes::propertiesText(f);
        QVERIFY(text.contains(zUtils->msg(IDS_FILE) + ": " + f));
        QVERIFY(text.contains("1.5 Kb"));
        QVERIFY(text.endsWith("\n" + zUtils->msg(IDS_RIGHTS).mid(1) + "-rw- r-- ---"));
    }

    void pickedMode_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("mode");
        QTest::newRow("600") << QList<int>{Qt::Key_6, Qt::Key_0, Qt::Key_0, Qt::Key_F10} << 0600;
        // 9 is no octal digit, so the picker must ignore it, and confirming with F10 leaves 0644
        // in place.
        QTest::newRow("digit 9 changes nothing") << QList<int>{Qt::Key_9, Qt::Key_F10} << 0644;
        QTest::newRow("cancelled") << QList<int>{Qt::Key_7, Qt::Key_Escape} << 0644;
    }
    void pickedMode()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, mode);
        const QString f = ops.fx.write("src/f", "x");
        ::chmod(QFile::encodeName(f).constData(), 0644);
        ops.reset(src, src);
        QVERIFY(ops.select("f"));
        int shown = -1;
        DialogScript script;
        // The handler runs while slot_attrs() is still on the stack, so the captured references
        // are valid, and the value is read before the keys change it.
        script.on("ZNumPickerDlg", [&](QWidget *d) {
            shown = d->findChild<ZNumModule *>()->getValue();
            for (int k : keys)
                KeyDriver::click(d, k);
        });
        ops.panel->slot_attrs();
        QVERIFY(script.done());
        QCOMPARE(script.seen().first().title, zUtils->msg(IDS_ATTRS));
        QCOMPARE(shown, 644);
        QCOMPARE(modeOf(f), mode);
        // The picker is the one dialog seen: a single file gets its mode without a progress box or
        // a notice.
        QCOMPARE(script.names().size(), 1);
    }

    // The mode goes down the whole tree, to the subfolder, the file in it and the hidden file
    // alike. The starting modes 0600 and 0700 differ from 0755, so an entry that was passed over
    // shows.
    void folderTree755()
    {
        ops.fx.mkdir("src/d/sub");
        ops.fx.write("src/d/sub/f", "x");
        ops.fx.write("src/d/.h", "x");
        for (const char *p : {"src/d/sub/f", "src/d/.h"})
            ::chmod(QFile::encodeName(ops.fx.path(p)).constData(), 0600);
        ::chmod(QFile::encodeName(ops.fx.path("src/d/sub")).constData(), 0700);
        ops.reset(src, src);
        QVERIFY(ops.select("d"));
        DialogScript script;
        script.on("ZNumPickerDlg", [](QWidget *d) {
            for (int k : {Qt::Key_7, Qt::Key_5, Qt::Key_5, Qt::Key_Return})
                KeyDriver::click(d, k);
        });
        ops.panel->slot_attrs();
        for (const char *p : {"src/d", "src/d/sub", "src/d/sub/f", "src/d/.h"})
            QCOMPARE(modeOf(ops.fx.path(p)), 0755);
    }

    // A folder gets its mode under the progress box, whose Stop ends the walk
    // there: what was not reached keeps its bits.
    void folderUnderTheBox_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("whole tree") << false;
        QTest::newRow("stopped at once") << true;
    }
    void folderUnderTheBox()
    {
        QFETCH(bool, stop);
        ops.fx.mkdir("src/d");
        for (int i = 0; i < 50; ++i)
            ::chmod(QFile::encodeName(ops.fx.write(QString("src/d/f%1").arg(i), "x")).constData(), 0644);
        RecordingObserver observer;
        // RecordingObserver sets its control before it calls onStart, so stop() is valid here and
        // reaches the run before a file has been changed.
        if (stop)
            observer.onStart = [](RecordingObserver &o) { o.stop(); };
        DialogScript script;
        script.on("ZNumPickerDlg", [](QWidget *d) {
            for (int k : {Qt::Key_6, Qt::Key_0, Qt::Key_0, Qt::Key_Return})
                KeyDriver::click(d, k);
        });
        ZAttributes(src + "/d", nullptr, &observer).attrs();
        QVERIFY(script.done());
        // Both rows expect the same log: a stopped run also closes with "end", and it reports no
        // notice about the files it did not reach.
        QCOMPARE(observer.log.join('|'),
                 QStringList({"start " + zUtils->msg(IDS_ATTRS), "text " + src + "/d", "end"}).join('|'));
        for (int i = 0; i < 50; ++i)
            QCOMPARE(modeOf(src + QString("/d/f%1").arg(i)), stop ? 0644 : 0600);
    }

    // The parent row stands for the folder itself: neither command touches it,
    // whether the cursor was put there, is there in multi-select mode (where the
    // row has no name) or has not moved since the folder was listed.
    void parentEntryDoesNothing_data()
    {
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<bool>("moved");
        QTest::newRow("cursor on ..") << false << true;
        QTest::newRow("multi-select, cursor on ..") << true << true;
        QTest::newRow("right after listing") << false << false;
        QTest::newRow("multi-select right after listing") << true << false;
    }
    void parentEntryDoesNothing()
    {
        QFETCH(bool, multiSelect);
        QFETCH(bool, moved);
        ops.fx.mkdir("src/d");
        const QString f = ops.fx.write("src/d/f", "x");
        ::chmod(QFile::encodeName(f).constData(), 0644);
        ops.reset(src + "/d", src);
        if (multiSelect)
            ops.multiSelect({});
        if (moved)
            ops.panel->setCurrentItem(0, true);
        DialogScript script;
        // Nothing should open, so done() is not checked. If the picker did appear, these keys
        // would set 0700, and both the dialog names and the modes below would tell.
        script.on("ZNumPickerDlg", [](QWidget *d) {
            for (int k : {Qt::Key_7, Qt::Key_0, Qt::Key_0, Qt::Key_Return})
                KeyDriver::click(d, k);
        });
        ops.panel->slot_attrs();
        ops.panel->slot_properties();
        QCOMPARE(script.names(), QStringList());
        QCOMPARE(modeOf(f), 0644);
        QCOMPARE(modeOf(src + "/d"), 0755);
    }
};

QTEST_MAIN(tst_ZAttributes)
#include "tst_ZAttributes.moc"
