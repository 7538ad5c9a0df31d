// The picker on real folders, answered with real keys in its running dialogs.

#include "FolderPlaylist.h"
#include "KeyDriver.h"
#include "MediaFilePicker.h"
#include "PlayerSettings.h"
#include "PermissionBitsBind.h"
#include "TestFile.h"
#include "VantorTexts.h"
#include "ZMessageDlg.h"
#include "ZSingleSelectDlg.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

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

// The entries of folder as the file system lists them, folders with a "/".
QStringList listed(const QString &folder)
{
    QStringList names;
    if (DIR *d = opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *e = readdir(d)) {
            const QString name = QFile::decodeName(e->d_name);
            if (!name.startsWith('.'))
                names << (QFileInfo(folder + '/' + name).isDir() ? name + '/' : name);
        }
        closedir(d);
    }
    return names;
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
    // As vantor starts it.
    ZSortOrder order = PlayerSettings::load().sortOrder;
    return pickMediaFile(start.constData(), &order);
}
}

namespace {
// Runs the picker and plays each dialog's steps on it in turn ("<Name>" is one
// key, anything else is typed as a keyboard types it); the last steps end it.
// dialogs counts the lists shown.
QByteArray pickByKeys(const QByteArray &start, const QList<QStringList> &steps, int *dialogs)
{
    static const QHash<QString, int> keys = {
        {"<4>", Qt::Key_4},         {"<Ret>", Qt::Key_Return},   {"<Esc>", Qt::Key_Escape},
        {"<Down>", Qt::Key_Down},   {"<BS>", Qt::Key_Backspace},
    };
    *dialogs = 0;
    std::function<void()> answerNext;
    answerNext = [&] {
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            const QStringList mine = steps.value((*dialogs)++);
            if (*dialogs < steps.size())
                answerNext();
            for (const QString &step : mine) {
                if (step == QLatin1String("<*>")) {
                    // Star, and should the order choice run, cancel it and
                    // count it: its loop would otherwise wait for a key.
                    auto armed = std::make_shared<bool>(true);
                    KeyDriver::whenDialogRuns(
                        [armed, dialogs](QWidget *choice) {
                            if (!*armed)
                                return;
                            ++*dialogs;
                            KeyDriver::click(choice, Qt::Key_Escape);
                        },
                        2000);
                    KeyDriver::click(d, Qt::Key_Asterisk);
                    *armed = false;
                    continue;
                }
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
    ZSortOrder order;
    return pickMediaFile(start.constData(), &order);
}
}

class tst_MediaFilePicker : public QObject
{
    Q_OBJECT

    QString m_startDir;
    QTemporaryDir m_tmp;
    QTemporaryDir m_config;

    QString at(const QString &rel) const { return m_tmp.filePath(rel); }
    QByteArray at8(const QString &rel) const { return at(rel).toUtf8(); }

private slots:
    void initTestCase()
    {
        // The picker's settings file, vantor.cfg, lives here, not in the user's home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The built-in texts, handed to the platform as vantor does at start.
        VantorTexts::load(m_config.path(), QString());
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
        const struct {
            const char *name;
            int size;
            qint64 time;
        } sorted[] = {{"sorted/Dir 2", -1, 2000}, {"sorted/dir 10", -1, 1000}, {"sorted/track 10.ogg", 300, 3000},
                      {"sorted/Track 9.wav", 100, 1500}, {"sorted/a.OGG", 200, 2500}};
        for (const auto &e : sorted) {
            QVERIFY(e.size < 0 ? t.mkpath(e.name) : TestFile::write(at(e.name), QByteArray(e.size, 'x')));
            const struct utimbuf times{e.time, e.time};
            QCOMPARE(utime(at8(e.name).constData(), &times), 0);
        }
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
        // Star chooses the order only while the line is closed.
        QTest::newRow("star types while the line is open")
            << L{{"<4>", "<*>", "<BS>", "c.o", "<Ret>", "<Ret>"}} << "media/b c.ogg" << 1;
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

    // Star offers the orders; the one chosen lists the folder again (folders
    // first, "../" on top, names in natural order), is kept in vantor.cfg
    // beside its other lines for the next start, and is the order 7 and 9 walk
    // the folder's files in. The order the file system lists them in is
    // chosen the same way, away from another.
    void starChoosesTheOrder_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("expected"); // empty: the file system's order
        const QString none;
        QTest::newRow("as listed") << "size" << 0 << "" << QStringList();
        QTest::newRow("name") << none << 1 << "name"
                              << QStringList{"../", "Dir 2/", "dir 10/", "a.OGG", "Track 9.wav", "track 10.ogg"};
        QTest::newRow("name, descending")
            << none << 2 << "name-desc" << QStringList{"../", "dir 10/", "Dir 2/", "track 10.ogg", "Track 9.wav", "a.OGG"};
        QTest::newRow("extension") << none << 3 << "extension"
                                   << QStringList{"../", "Dir 2/", "dir 10/", "a.OGG", "track 10.ogg", "Track 9.wav"};
        QTest::newRow("extension, descending")
            << none << 4 << "extension-desc"
            << QStringList{"../", "Dir 2/", "dir 10/", "Track 9.wav", "a.OGG", "track 10.ogg"};
        QTest::newRow("size") << none << 5 << "size"
                              << QStringList{"../", "Dir 2/", "dir 10/", "Track 9.wav", "a.OGG", "track 10.ogg"};
        QTest::newRow("size, descending")
            << "date" << 6 << "size-desc" << QStringList{"../", "Dir 2/", "dir 10/", "track 10.ogg", "a.OGG", "Track 9.wav"};
        QTest::newRow("date") << none << 7 << "date"
                              << QStringList{"../", "dir 10/", "Dir 2/", "Track 9.wav", "a.OGG", "track 10.ogg"};
        QTest::newRow("date, descending")
            << "name" << 8 << "date-desc" << QStringList{"../", "Dir 2/", "dir 10/", "track 10.ogg", "a.OGG", "Track 9.wav"};
    }
    void starChoosesTheOrder()
    {
        QFETCH(QString, before);
        QFETCH(int, choice);
        QFETCH(QString, setting);
        QFETCH(QStringList, expected);
        if (expected.isEmpty())
            expected = QStringList{"../"} + listed(at("sorted"));
        const QString cfg = m_config.filePath(QStringLiteral("vantor/vantor.cfg"));
        QFile::remove(cfg);
        const QString kept = QStringLiteral("[General]\nResume = 0\n");
        if (!before.isEmpty()) {
            QVERIFY(QDir().mkpath(m_config.filePath(QStringLiteral("vantor"))));
            QVERIFY(TestFile::write(cfg, (kept + QStringLiteral("SortOrder = %1\n").arg(before)).toUtf8()));
        }
        QList<Shown> shown;
        QStringList orders;
        int highlighted = -1;
        int steps = 0;
        // Star on the first list, the order in the choice list, Escape on the list in that order.
        std::function<void()> next = [&] {
            KeyDriver::whenDialogRuns([&](QWidget *d) {
                auto *dlg = static_cast<ZSingleSelectDlg *>(d);
                const int step = steps++;
                if (step == 1) {
                    orders = entriesOf(dlg);
                    highlighted = dlg->getListBox()->currentRow();
                    next();
                    for (int i = highlighted; i < choice; ++i)
                        KeyDriver::click(d, Qt::Key_Down);
                    for (int i = highlighted; i > choice; --i)
                        KeyDriver::click(d, Qt::Key_Up);
                    KeyDriver::click(d, Qt::Key_Return);
                    return;
                }
                if (step == 0)
                    KeyDriver::click(d, Qt::Key_Down);
                shown.append({dlg->windowTitle(), QString(), entriesOf(dlg), dlg->getListBox()->currentRow(), dlg->size()});
                if (step == 0) {
                    next();
                    KeyDriver::click(d, Qt::Key_Asterisk);
                    return;
                }
                KeyDriver::click(d, Qt::Key_Escape);
            });
        };
        next();
        ZSortOrder order = ZSortOrder::fromSetting(before);
        QCOMPARE(pickMediaFile(at8("sorted").constData(), &order), QByteArray());
        QCOMPARE(steps, 3);
        QCOMPARE(order, ZSortOrder::choice(choice));
        QCOMPARE(orders, QString::fromUtf8("Как в папке|Имя, А–Я|Имя, Я–А|Расширение, А–Я|Расширение, Я–А|"
                                           "Размер, от меньших|Размер, от больших|Дата, от старых|Дата, от новых")
                             .split(QLatin1Char('|')));
        QCOMPARE(QSet<QString>(orders.begin(), orders.end()).size(), ZSortOrder::Choices);
        // The order in use is the one highlighted.
        QCOMPARE(highlighted, ZSortOrder::fromSetting(before).choiceIndex());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(QSet<QString>(shown[0].entries.begin(), shown[0].entries.end()),
                 QSet<QString>(expected.begin(), expected.end()));
        QCOMPARE(shown[1].entries, expected);
        // The cursor stays on the entry it was on.
        QCOMPARE(shown[1].entries.at(shown[1].current), shown[0].entries.at(shown[0].current));
        const QString written = QString::fromUtf8(TestFile::read(cfg));
        QCOMPARE(written, (before.isEmpty() ? QStringLiteral("[General]\n") : kept)
                              + QStringLiteral("SortOrder = %1\n").arg(setting));
        QCOMPARE(PlayerSettings::load().sortOrder, ZSortOrder::choice(choice));

        // The next start lists in that order at once.
        shown.clear();
        QCOMPARE(pick(at8("sorted"), {""}, &shown), QByteArray());
        QCOMPARE(shown[0].entries, expected);
        const FolderPlaylist files = FolderPlaylist::around(at8("sorted/a.OGG"), PlayerSettings::load().sortOrder);
        QStringList played;
        FolderPlaylist walk = files;
        while (walk.hasStep(-1))
            walk.step(-1);
        played << QFile::decodeName(walk.current()).section('/', -1);
        while (walk.hasStep(1))
            played << QFile::decodeName(walk.step(1)).section('/', -1);
        QStringList expectedFiles;
        for (const QString &e : expected.mid(1)) {
            if (!e.endsWith('/'))
                expectedFiles << e;
        }
        QCOMPARE(played, expectedFiles);
        QFile::remove(cfg);
    }

    // Star leaves the order as it is when the choice list is cancelled, or the
    // order chosen is the one in use: nothing is written.
    void starKeepsTheOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("the same order") << int(Qt::Key_Return);
    }
    void starKeepsTheOrder()
    {
        QFETCH(int, key);
        const QString cfg = m_config.filePath(QStringLiteral("vantor/vantor.cfg"));
        QFile::remove(cfg);
        int steps = 0;
        QStringList first, last;
        QList<Shown> shown;
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            auto *dlg = static_cast<ZSingleSelectDlg *>(d);
            ++steps;
            first = entriesOf(dlg);
            KeyDriver::whenDialogRuns([&](QWidget *choices) {
                ++steps;
                KeyDriver::click(choices, key);
            });
            KeyDriver::click(d, Qt::Key_Asterisk);
            // Back in the same list, which runs on.
            QVERIFY(dlg->isVisible());
            last = entriesOf(dlg);
            KeyDriver::click(d, Qt::Key_Escape);
        });
        ZSortOrder order;
        QCOMPARE(pickMediaFile(at8("sorted").constData(), &order), QByteArray());
        QCOMPARE(steps, 2);
        QCOMPARE(order, ZSortOrder());
        QCOMPARE(last, first);
        QCOMPARE(first.mid(1), listed(at("sorted")));
        QVERIFY(!QFile::exists(cfg));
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
