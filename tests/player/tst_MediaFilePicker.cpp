// The picker on real folders, answered with real keys in its running dialogs.

#include "KeyDriver.h"
#include "MediaFilePicker.h"
#include "TestFile.h"
#include "ZSingleSelectDlg.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Shown
{
    QString title;
    QString prompt;
    QStringList entries;
};

QStringList entriesOf(ZSingleSelectDlg *dlg)
{
    QStringList texts;
    for (int i = 0; i < dlg->getListBox()->count(); ++i)
        texts << dlg->getListBox()->item(i)->text();
    return texts;
}

// Runs the picker and answers its dialogs in turn: a choice names the entry to
// take, an empty one (or a dialog beyond the choices) cancels.
QByteArray pick(const QByteArray &start, const QStringList &choices, QList<Shown> *shown)
{
    int step = 0;
    std::function<void()> answerNext;
    answerNext = [&] {
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            auto *dlg = static_cast<ZSingleSelectDlg *>(d);
            const QStringList entries = entriesOf(dlg);
            shown->append({dlg->windowTitle(), dlg->findChildren<QLabel *>().value(1)->text(), entries});
            const QString choice = choices.value(step++);
            const int at = choice.isEmpty() ? -1 : entries.indexOf(choice);
            if (at < 0) {
                KeyDriver::click(d, Qt::Key_Escape);
                return;
            }
            if (choice.endsWith('/'))
                answerNext();
            for (int i = 0; i < at; ++i)
                KeyDriver::click(d, Qt::Key_Down);
            KeyDriver::click(d, Qt::Key_Return);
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

    // A relative start folder: the working directory has already moved into it,
    // so "music/pop" cannot be entered from there and music is listed again
    // under that name; the file chosen there is named from the shown folder.
    void relativeStartFolder()
    {
        QDir::setCurrent(m_tmp.path());
        QList<Shown> shown;
        QCOMPARE(pick("music", {"pop/", "m.wav"}, &shown), QByteArray("music/pop/m.wav"));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].prompt, QString("music"));
        QVERIFY(shown[0].entries.contains("pop/"));
        QCOMPARE(shown[1].prompt, QString("music/pop"));
        QCOMPARE(shown[1].entries, shown[0].entries);
        QCOMPARE(QDir::currentPath(), QDir(at("music")).canonicalPath());
    }
};

QTEST_MAIN(tst_MediaFilePicker)
#include "tst_MediaFilePicker.moc"
