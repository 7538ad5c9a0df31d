// The picker on real folders, answered with real keys in its running dialogs.

#include "KeyDriver.h"
#include "MediaFilePicker.h"
#include "PermissionBitsBind.h"
#include "TestFile.h"
#include "ZMessageDlg.h"
#include "ZSingleSelectDlg.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Shown
{
    QString title;
    QString prompt;
    QStringList entries;
    int current; // the row under the cursor as the list shows
    QSize size;
};

QStringList entriesOf(ZSingleSelectDlg *dlg)
{
    QStringList texts;
    for (int i = 0; i < dlg->getListBox()->count(); ++i)
        texts << dlg->getListBox()->item(i)->text();
    return texts;
}

// Runs the picker and answers its dialogs in turn: a choice names the entry to
// take, an empty one (or a dialog beyond the choices) cancels. Notices are
// closed and their texts kept in notices. before runs on each list as it shows.
QByteArray pick(const QByteArray &start, const QStringList &choices, QList<Shown> *shown,
                QStringList *notices = nullptr, const std::function<void(int)> &before = {})
{
    int step = 0;
    std::function<void()> answerNext;
    answerNext = [&] {
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            if (auto *notice = qobject_cast<ZMessageDlg *>(d)) {
                if (notices)
                    notices->append(notice->text());
                answerNext();
                KeyDriver::click(d, Qt::Key_Return);
                return;
            }
            if (before)
                before(step);
            auto *dlg = static_cast<ZSingleSelectDlg *>(d);
            const QStringList entries = entriesOf(dlg);
            const int from = dlg->getListBox()->currentRow();
            shown->append({dlg->windowTitle(), dlg->findChildren<QLabel *>().value(1)->text(), entries, from, dlg->size()});
            const QString choice = choices.value(step++);
            const int at = choice.isEmpty() ? -1 : entries.indexOf(choice);
            if (at < 0) {
                KeyDriver::click(d, Qt::Key_Escape);
                return;
            }
            if (choice.endsWith('/'))
                answerNext();
            for (int i = from; i < at; ++i)
                KeyDriver::click(d, Qt::Key_Down);
            for (int i = from; i > at; --i)
                KeyDriver::click(d, Qt::Key_Up);
            KeyDriver::click(d, Qt::Key_Return);
        });
    };
    answerNext();
    return pickMediaFile(start.constData());
}
}

namespace {
// Runs the picker and plays each dialog's steps on it in turn ("<Name>" is one
// key, anything else is typed as a keyboard types it); the last steps end it.
// dialogs counts the lists shown.
QByteArray pickByKeys(const QByteArray &start, const QList<QStringList> &steps, int *dialogs)
{
    static const QHash<QString, int> keys = {
        {"<4>", Qt::Key_4}, {"<Ret>", Qt::Key_Return}, {"<Esc>", Qt::Key_Escape}, {"<Down>", Qt::Key_Down},
    };
    *dialogs = 0;
    std::function<void()> answerNext;
    answerNext = [&] {
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            const QStringList mine = steps.value((*dialogs)++);
            if (*dialogs < steps.size())
                answerNext();
            for (const QString &step : mine) {
                if (keys.contains(step)) {
                    KeyDriver::click(d, keys.value(step));
                    continue;
                }
                for (const QChar c : step)
                    KeyDriver::click(d, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            }
            // Steps that left it open cannot hang the test: it is cancelled.
            for (int i = 0; i < 2 && *dialogs == steps.size() && d->isVisible(); ++i)
                KeyDriver::click(d, Qt::Key_Escape);
        });
    };
    answerNext();
    return pickMediaFile(start.constData());
}
}

class tst_MediaFilePicker : public QObject
{
    Q_OBJECT

    QString m_startDir;
    QTemporaryDir m_tmp;

    QString at(const QString &rel) const { return m_tmp.filePath(rel); }
    QByteArray at8(const QString &rel) const { return at(rel).toUtf8(); }

private slots:
    void initTestCase()
    {
        m_startDir = QDir::currentPath();
        QDir t(m_tmp.path());
        for (const char *d : {"media/sub", "media/.hidden-dir", "empty", "music/pop"})
            QVERIFY(t.mkpath(d));
        for (const char *f : {"media/a.wav", "media/b c.ogg", "media/.hidden", "media/sub/f.wav",
                              "music/m.wav", "music/pop/p.wav"})
            QVERIFY(TestFile::write(at(f), "x"));
        QVERIFY(QFile::link(at("media/a.wav"), at("media/link-to-file")));
        QVERIFY(QFile::link(at("media/sub"), at("media/link-to-dir")));
        QVERIFY(QFile::link(at("nowhere"), at("media/broken")));
        QCOMPARE(mkfifo(at8("media/fifo").constData(), 0600), 0);
    }

    void cleanup() { QDir::setCurrent(m_startDir); }

    // "../" first, then folders with "/" and regular files in the file system's
    // own order, links followed; hidden, broken and special entries are left out.
    void listsAFolder()
    {
        QStringList expected{"../"};
        QDirIterator it(at("media"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            if (fi.fileName().startsWith('.') || !fi.exists())
                continue;
            if (fi.isDir())
                expected << fi.fileName() + '/';
            else if (fi.isFile())
                expected << fi.fileName();
        }
        QList<Shown> shown;
        QCOMPARE(pick(at8("media"), {""}, &shown), QByteArray());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("Vantor"));
        QCOMPARE(shown[0].prompt, at("media"));
        QCOMPARE(shown[0].entries, expected);
        QStringList sorted = shown[0].entries.mid(1);
        sorted.sort();
        QCOMPARE(sorted, (QStringList{"a.wav", "b c.ogg", "link-to-dir/", "link-to-file", "sub/"}));
    }

    // Find by typing in the picker: Return closes the line on the entry found,
    // the next one takes it; Escape first closes only the line.
    void findByTyping_data()
    {
        QTest::addColumn<QList<QStringList>>("steps");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("dialogs");
        using L = QList<QStringList>;
        QTest::newRow("letters") << L{{"c.O", "<Ret>", "<Ret>"}} << "media/b c.ogg" << 1;
        QTest::newRow("key 4 and keypad digits") << L{{"<4>", "2192", "<Ret>", "<Ret>"}} << "media/a.wav" << 1;
        QTest::newRow("into a folder found") << L{{"sub", "<Ret>", "<Ret>"}, {"f", "<Ret>", "<Ret>"}}
                                             << "media/sub/f.wav" << 2;
        QTest::newRow("Escape closes only the line") << L{{"zz", "<Esc>", "c.o", "<Ret>", "<Ret>"}} << "media/b c.ogg"
                                                     << 1;
        QTest::newRow("nothing found, Escape twice") << L{{"zz", "<Esc>", "<Esc>"}} << QString() << 1;
    }
    void findByTyping()
    {
        QFETCH(QList<QStringList>, steps);
        QFETCH(QString, picked);
        QFETCH(int, dialogs);
        int shown = 0;
        QCOMPARE(pickByKeys(at8("media"), steps, &shown), picked.isEmpty() ? QByteArray() : at8(picked));
        QCOMPARE(shown, dialogs);
    }

    void emptyFolder()
    {
        QList<Shown> shown;
        QCOMPARE(pick(at8("empty"), {""}, &shown), QByteArray());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].entries, QStringList{"../"});
    }

    // With an absolute start each folder change stands on its own; the picked
    // file's folder is left as the working directory.
    void walksDownAndPicks()
    {
        QList<Shown> shown;
        QCOMPARE(pick(at8("media"), {"sub/", "f.wav"}, &shown), at8("media/sub/f.wav"));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].prompt, at("media/sub"));
        QCOMPARE(shown[1].entries, (QStringList{"../", "f.wav"}));
        QCOMPARE(QDir::currentPath(), QDir(at("media/sub")).canonicalPath());
    }

    void nameWithBlanks()
    {
        QList<Shown> shown;
        QCOMPARE(pick(at8("media"), {"b c.ogg"}, &shown), at8("media/b c.ogg"));
    }

    void cancelInASubfolder()
    {
        QList<Shown> shown;
        QCOMPARE(pick(at8("media"), {"sub/", ""}, &shown), QByteArray());
        QCOMPARE(shown.size(), 2);
    }

    void upGoesToTheParent()
    {
        QList<Shown> shown;
        QCOMPARE(pick(at8("media/sub"), {"../", "a.wav"}, &shown), at8("media/a.wav"));
        QCOMPARE(shown[1].prompt, at("media"));
        // Up, the cursor rests on the folder just left; every folder fills the screen.
        QCOMPARE(shown[0].current, 0);
        QCOMPARE(shown[1].entries.value(shown[1].current), QString("sub/"));
        for (const Shown &s : shown)
            QCOMPARE(s.size, QSize(240, 320));
    }

    // At "/" going up stays at "/"; a folder of "/" is reached as "//name", and
    // going up from there leads back to "/".
    void upFromTheRoot()
    {
        const QString top = QDir::cleanPath(m_tmp.path()).section('/', 1, 1);
        QList<Shown> shown;
        QCOMPARE(pick("/", {"../", top + '/', "../", ""}, &shown), QByteArray());
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[0].prompt, QString("/"));
        QCOMPARE(shown[1].prompt, QString("/"));
        QCOMPARE(shown[1].entries, shown[0].entries);
        QCOMPARE(shown[2].prompt, "//" + top);
        QCOMPARE(shown[3].prompt, QString("/"));
        QCOMPARE(QDir::currentPath(), QString("/"));
    }

    // A final "/" is all the first "../" removes: the same folder shows again.
    void startFolderWithFinalSlash()
    {
        QList<Shown> shown;
        QCOMPARE(pick(at8("media/"), {"../", "../", ""}, &shown), QByteArray());
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].prompt, at("media/"));
        QCOMPARE(shown[1].prompt, at("media"));
        QCOMPARE(shown[1].entries, shown[0].entries);
        QCOMPARE(shown[2].prompt, m_tmp.path());
    }

    // A relative start folder is taken from the working directory at the start:
    // each folder shown is an absolute path, and so is the file chosen.
    void relativeStartFolder()
    {
        QDir::setCurrent(m_tmp.path());
        QList<Shown> shown;
        QCOMPARE(pick("music", {"pop/", "p.wav"}, &shown), at8("music/pop/p.wav"));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].prompt, at("music"));
        QVERIFY(shown[0].entries.contains("pop/"));
        QCOMPARE(shown[1].prompt, at("music/pop"));
        QCOMPARE(shown[1].entries, (QStringList{"../", "p.wav"}));
        QCOMPARE(QDir::currentPath(), QDir(at("music/pop")).canonicalPath());
    }

    // A folder that cannot be entered, cannot be read, or has gone since it was
    // listed: a notice names it, and the picker stays in the folder it was in,
    // where a file can still be chosen.
    void folderThatCannotBeListed_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("removed");
        QTest::newRow("cannot be entered") << "no-search" << 0644 << false;
        QTest::newRow("cannot be read") << "no-read" << 0311 << false;
        QTest::newRow("removed after it was listed") << "gone" << 0755 << true;
    }
    void folderThatCannotBeListed()
    {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(bool, removed);
        const PermissionBitsBind bits;
        if (!bits.binding())
            QSKIP("running as root without CAP_SETPCAP: every folder is readable");
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("box/" + folder));
        QVERIFY(TestFile::write(tmp.filePath("box/" + folder + "/inside.wav"), "x"));
        QVERIFY(TestFile::write(tmp.filePath("box/x.wav"), "x"));
        const QByteArray sub = QFile::encodeName(tmp.filePath("box/" + folder));
        QCOMPARE(chmod(sub.constData(), mode_t(mode)), 0);
        auto removeIt = [&](int step) {
            if (removed && step == 0)
                QDir(tmp.filePath("box/" + folder)).removeRecursively();
        };
        QList<Shown> shown;
        QStringList notices;
        const QByteArray picked = pick(QFile::encodeName(tmp.filePath("box")), {folder + '/', "x.wav"}, &shown, &notices, removeIt);
        chmod(sub.constData(), 0755);
        QCOMPARE(picked, QFile::encodeName(tmp.filePath("box/x.wav")));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(tmp.filePath("box/" + folder)), qPrintable(notices[0]));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].prompt, tmp.filePath("box"));
        QStringList expected = shown[0].entries;
        if (removed)
            expected.removeAll(folder + '/');
        QCOMPARE(shown[1].entries, expected);
        QCOMPARE(QDir::currentPath(), QDir(tmp.filePath("box")).canonicalPath());
    }

    // Going up into a folder that cannot be listed keeps the folder shown.
    void parentThatCannotBeListed()
    {
        const PermissionBitsBind bits;
        if (!bits.binding())
            QSKIP("running as root without CAP_SETPCAP: every folder is readable");
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("locked/open"));
        QVERIFY(TestFile::write(tmp.filePath("locked/open/a.wav"), "x"));
        const QByteArray locked = QFile::encodeName(tmp.filePath("locked"));
        QCOMPARE(chmod(locked.constData(), 0311), 0);
        QList<Shown> shown;
        QStringList notices;
        const QByteArray picked = pick(locked + "/open", {"../", "a.wav"}, &shown, &notices);
        chmod(locked.constData(), 0755);
        QCOMPARE(picked, locked + "/open/a.wav");
        QCOMPARE(notices.size(), 1);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].prompt, QString::fromUtf8(locked + "/open"));
    }

    // Names that are not UTF-8 (or hold a line break or a bidi control) show
    // with U+FFFD for a bad byte and a mark for the others, and come back byte
    // for byte.
    void namesAsBytes_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shownFolder");
        QTest::addColumn<QString>("shownFile");
        QTest::newRow("Latin-1 file") << QByteArray("plain") << QByteArray("caf\xe9.wav") << "plain/"
                                      << QString::fromUtf8("caf\uFFFD.wav");
        QTest::newRow("two bad bytes") << QByteArray("plain") << QByteArray("bad\xff\xfe.txt") << "plain/"
                                       << QString::fromUtf8("bad\uFFFD\uFFFD.txt");
        QTest::newRow("cut sequence") << QByteArray("plain") << QByteArray("\xc3(") << "plain/"
                                      << QString::fromUtf8("\uFFFD(");
        QTest::newRow("line break") << QByteArray("plain") << QByteArray("a\nb.wav") << "plain/"
                                    << QString::fromUtf8("a\u21B5b.wav");
        QTest::newRow("right-to-left override") << QByteArray("plain") << QByteArray("song\u202Evaw.exe") << "plain/"
                                                << QString::fromUtf8("song\u25AFvaw.exe");
        QTest::newRow("Latin-1 folder") << QByteArray("d\xe9j\xe0") << QByteArray("caf\xe9.wav")
                                        << QString::fromUtf8("d\uFFFDj\uFFFD/") << QString::fromUtf8("caf\uFFFD.wav");
    }
    void namesAsBytes()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, file);
        QFETCH(QString, shownFolder);
        QFETCH(QString, shownFile);
        QTemporaryDir tmp;
        const QByteArray root = QFile::encodeName(tmp.path());
        QCOMPARE(mkdir((root + '/' + folder).constData(), 0755), 0);
        const int fd = open((root + '/' + folder + '/' + file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        close(fd);
        QList<Shown> shown;
        QCOMPARE(pick(root, {shownFolder, shownFile}, &shown), root + '/' + folder + '/' + file);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].entries, (QStringList{"../", shownFolder}));
        QCOMPARE(shown[1].entries, (QStringList{"../", shownFile}));
        QCOMPARE(shown[1].prompt, QString::fromUtf8(root + '/' + folder));
    }
};

QTEST_MAIN(tst_MediaFilePicker)
#include "tst_MediaFilePicker.moc"
