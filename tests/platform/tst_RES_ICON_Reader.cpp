/*
 * Asks RES_ICON_Reader for icons by name and checks that known names give a picture no wider than
 * the default size and other names an empty one.
 */
#include "RES_ICON_Reader.h"

#include <QApplication>
#include <QTest>

class tst_RES_ICON_Reader : public QObject
{
    Q_OBJECT
private slots:
    void knownNamesGivePictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"fm_folder_small.k", "gen_back_to_arrw_small.k", "fm_invis_link_small.k",
                                 "fm_audio_small.k", "fm_vid_small.k", "fm_pic_small.k", "fm_java_midlet_small.k",
                                 "notepad_small.k", "fm_bkmrk_small.k", "fm_memory_card_small.k", "fm_phone_mem_small.k"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void knownNamesGivePictures()
    {
        QFETCH(QString, name);
        const QPixmap pix = RES_ICON_Reader().getIcon(name, true);
        QVERIFY(!pix.isNull());
        // width() counts device pixels, so the limit grows with the ratio: at 2 the picture may be
        // twice DefaultSize wide.
        QVERIFY(pix.width() <= RES_ICON_Reader::DefaultSize * pix.devicePixelRatio());
    }

    // A file path and an empty name are to give an empty picture as well, so callers can test with
    // isNull().
    void unknownNameIsEmpty_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "no_such_icon.k";
        QTest::newRow("path") << "/ezxlocal/song.mp3";
        QTest::newRow("empty") << "";
    }
    void unknownNameIsEmpty()
    {
        QFETCH(QString, name);
        QVERIFY(RES_ICON_Reader().getIcon(name, true).isNull());
    }
};

QTEST_MAIN(tst_RES_ICON_Reader)
#include "tst_RES_ICON_Reader.moc"
