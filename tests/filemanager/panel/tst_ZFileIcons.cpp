/*
 * Checks which picture ZFileIcons hands out for files and folders, by comparing colours, sizes and
 * whole images. Before each test or data row, init() resets the settings and writes three program
 * pictures that differ in size and colour, so a result can be traced back to its source. A test
 * then adjusts m_settings, writes a config if it needs one, and calls beginListing() before asking
 * for pixmaps. Expected themed pictures are read straight from RES_ICON_Reader.
 */
#include "PanelFixture.h"
#include "RES_ICON_Reader.h"
#include "ZFileIcons.h"

#include <QPixmap>

class tst_ZFileIcons : public QObject
{
    Q_OBJECT
    PanelFixture fx;
    ZFileIcons::Settings m_settings;

    // Fills the picture with one colour, so that the single pixel read by colour() stands for all
    // of it, even after scaling.
    QString picture(const QString &rel, int w, int h, Qt::GlobalColor color = Qt::green)
    {
        // The folder has to be there first, since QPixmap::save() creates none. fx.mkdir() is
        // given a relative path, so the temporary folder's path and the slash after it are cut
        // off: "pics/red.png" leads to "pics".
        fx.mkdir(QFileInfo(fx.path(rel)).dir().path().mid(fx.tmp.path().size() + 1));
        QPixmap pix(w, h);
        pix.fill(color);
        pix.save(fx.path(rel));
        return fx.path(rel);
    }
    // The mp3 key under [other] is a decoy: a reader that ignored section names could pick up a
    // picture that does not exist. Each call writes the same icons.cfg, which lets
    // configIsReadPerListing() edit it in place.
    QString config(const QByteArray &small)
    {
        return fx.write("icons.cfg", "[other]\nmp3 = /nowhere.png\n[small]\n" + small);
    }
    static QRgb colour(const QPixmap &pix) { return pix.toImage().pixel(0, 0); }
    static QImage themed(const QString &resource)
    {
        const QImage image = RES_ICON_Reader().getIcon(resource).toImage();
        if (image.width() <= 16 && image.height() <= 16)
            return image;
        // Must squeeze exactly as the icons are squeezed, because the tests compare whole images,
        // not just sizes.
        return image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

private slots:
    void init()
    {
        fx.reset();
        m_settings = {};
        // The slash at the end matters: the tests append "img/exec.png" to programDir directly.
        m_settings.programDir = fx.path("prog/");
        picture("prog/img/file.png", 10, 10, Qt::gray);
        picture("prog/img/exec.png", 11, 11, Qt::black);
        picture("prog/img/folder.png", 12, 12, Qt::yellow);
    }

    // With custom icons on, the black exec.png passed in is not what comes back: a matching key
    // gives its red picture, an extension without a key gives the gray file.png, and a name ending
    // in a dot gives a null pixmap.
    void customFileIcons()
    {
        const QString red = picture("pics/red.png", 14, 14, Qt::red);
        m_settings.customIcons = true;
        // Capitals and padding are deliberate: the key has to match "mp3" whatever its case, and
        // the spaces around key and path have to be dropped.
        m_settings.customIconConfig = config("  MP3  =  " + red.toUtf8() + "  \n");
        const QString song = fx.write("song.mp3", "x");
        const QString other = fx.write("song.ogg", "x");
        const QString dotted = fx.write("name.", "x");
        ZFileIcons icons;
        icons.beginListing(m_settings);
        const QString exec = m_settings.programDir + "img/exec.png";
        QCOMPARE(colour(icons.getPixmap(exec, song, "mp3")), QColor(Qt::red).rgb());
        QCOMPARE(colour(icons.getPixmap(exec, other, "ogg")), QColor(Qt::gray).rgb());
        QVERIFY(icons.getPixmap(exec, dotted, "").isNull());
        // A file that is gone: the themed icon of its extension.
        const QPixmap themed = icons.getPixmap(exec, fx.path("gone.mp3"), "mp3");
        QCOMPARE(themed.toImage(), tst_ZFileIcons::themed("fm_audio_small.k"));
    }

    // A config that cannot be opened acts like one without a matching key: gray file.png, not the
    // black picture passed in.
    void noConfigGivesTheFilePicture()
    {
        m_settings.customIcons = true;
        m_settings.customIconConfig = fx.path("missing.cfg");
        ZFileIcons icons;
        icons.beginListing(m_settings);
        const QString run = fx.write("run.sh", "#!/bin/sh\n");
        QCOMPARE(colour(icons.getPixmap(m_settings.programDir + "img/exec.png", run, "sh")), QColor(Qt::gray).rgb());
    }

    // Both keys fit "Mp3" once case is ignored. 'M' (0x4D) sorts before 'm' (0x6D), so MP3 wins
    // with red although it stands second in the file.
    void firstKeyInCodeOrderWins()
    {
        const QString upper = picture("pics/upper.png", 8, 8, Qt::red);
        const QString lower = picture("pics/lower.png", 8, 8, Qt::blue);
        m_settings.customIcons = true;
        m_settings.customIconConfig = config("mp3 = " + lower.toUtf8() + "\nMP3 = " + upper.toUtf8() + "\n");
        ZFileIcons icons;
        icons.beginListing(m_settings);
        QCOMPARE(colour(icons.getFilePixmap(fx.write("a.Mp3", "x"))), QColor(Qt::red).rgb());
    }

    void configIsReadPerListing()
    {
        const QString red = picture("pics/red.png", 8, 8, Qt::red);
        const QString blue = picture("pics/blue.png", 8, 8, Qt::blue);
        m_settings.customIcons = true;
        m_settings.customIconConfig = config("txt = " + red.toUtf8() + "\n");
        const QString note = fx.write("note.txt", "x");
        ZFileIcons icons;
        icons.beginListing(m_settings);
        QCOMPARE(colour(icons.getFilePixmap(note)), QColor(Qt::red).rgb());
        // Goes to the path m_settings already holds, so the returned path is not needed.
        config("txt = " + blue.toUtf8() + "\n");
        // Within one listing the file is not read again ...
        QCOMPARE(colour(icons.getFilePixmap(note)), QColor(Qt::red).rgb());
        // ... the next listing shows the edit.
        icons.beginListing(m_settings);
        // Red and blue are files of different names, so a pixmap kept by path cannot pass for the
        // new one.
        QCOMPARE(colour(icons.getFilePixmap(note)), QColor(Qt::blue).rgb());
    }

    void folderIcons_data()
    {
        QTest::addColumn<bool>("customFolder");
        QTest::addColumn<QString>("resource");
        QTest::newRow("own pictures") << false << "fm_folder_small.k";
        QTest::newRow("themed folder") << true << "fm_folder_small.k";
        QTest::newRow("themed link") << true << "fm_invis_link_small.k";
        QTest::newRow("themed back") << true << "gen_back_to_arrw_small.k";
    }
    void folderIcons()
    {
        QFETCH(bool, customFolder);
        QFETCH(QString, resource);
        m_settings.customFolder = customFolder;
        m_settings.customIcons = true; // has no say over folders
        ZFileIcons icons;
        icons.beginListing(m_settings);
        // With FolderKind as the third argument, the second is a resource name instead of a file
        // path. In the "own pictures" row it is passed too but must have no effect.
        const QPixmap pix = icons.getPixmap(m_settings.programDir + "img/folder.png", resource, ZFileIcons::FolderKind);
        if (customFolder) {
            QVERIFY(!pix.isNull());
            QCOMPARE(pix.toImage(), themed(resource));
        } else {
            QCOMPARE(pix.size(), QSize(12, 12));
            QCOMPARE(colour(pix), QColor(Qt::yellow).rgb());
        }
    }

    // One side over 16 is enough to squeeze both to 16, without keeping the proportions: 16x40
    // becomes 16x16. Smaller pictures are not enlarged.
    void bigPicturesAreSqueezed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("32x24") << QSize(32, 24) << QSize(16, 16);
        QTest::newRow("12x12") << QSize(12, 12) << QSize(12, 12);
        QTest::newRow("16x40") << QSize(16, 40) << QSize(16, 16);
    }
    void bigPicturesAreSqueezed()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        const QString pic = picture("pics/p.png", size.width(), size.height());
        m_settings.customIcons = true;
        m_settings.customIconConfig = config("jpg = " + pic.toUtf8() + "\n");
        ZFileIcons icons;
        icons.beginListing(m_settings);
        QCOMPARE(icons.getFilePixmap(fx.write("x.jpg", "x")).size(), shown);
    }

    void resPixmapByExtension_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("resource");
        QTest::newRow("MP4") << "MP4" << "fm_vid_small.k";
        QTest::newRow("txt") << "txt" << "notepad_small.k";
        QTest::newRow("doc: the name") << "doc" << "fm_folder_small.k";
        QTest::newRow("none: the name") << "" << "fm_folder_small.k";
    }
    void resPixmapByExtension()
    {
        QFETCH(QString, ext);
        QFETCH(QString, resource);
        ZFileIcons icons;
        icons.beginListing(m_settings);
        // The name passed is the folder's in all rows, so a video or notepad picture can only come
        // from the extension.
        QCOMPARE(icons.getResPixmap("fm_folder_small.k", ext).toImage(), themed(resource));
    }

    void picturesAreShared()
    {
        ZFileIcons icons;
        icons.beginListing(m_settings);
        const QString own = m_settings.programDir + "img/file.png";
        // Equal cache keys mean shared pixmap data. Comparing images would not show this, as two
        // separate loads of one file look the same.
        QCOMPARE(icons.getPixmap(own, QString(), QString()).cacheKey(),
                 icons.getPixmap(own, QString(), QString()).cacheKey());
    }
};

// QPixmap needs a GUI application object, which the guiless main would not create.
QTEST_MAIN(tst_ZFileIcons)
#include "tst_ZFileIcons.moc"
