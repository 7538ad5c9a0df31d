// The installed starter (packaging/ezxsuite-start) on a shipped folder laid out in
// a temporary root, with a stand-in program that records how it was started.
#include "SuitePaths.h"
#include "TestFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// Each argument is written in brackets, so an empty one is recorded as "[]" and outlives the
// dropping of empty lines in start(). The first line is $0, the path the program was started by,
// which tells a start through the user's folder from one in the shared folder.
const QByteArray recorder = "#!/bin/sh\n"
                            "# Records the path it was started by, the working folder and each argument.\n"
                            "{ echo \"$0\"; pwd; for a in \"$@\"; do echo \"[$a]\"; done; } >\"$RECORD\"\n";
}

// Every test works on the folders init() has just laid out: start() runs the starter there and
// hands back what the recorder wrote, and the test compares that or looks at the files left in the
// home. The three paths below hold nothing until init() has run.
class tst_Starter : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_lib;
    QString m_home;
    QString m_record;

    QString shipped(const QString &program) const { return m_lib + QLatin1Char('/') + program; }
    // The per-user folder when XDG_DATA_HOME does not name another one. Rows that set it work out
    // their own path.
    QString own(const QString &program) const
    {
        return m_home + QStringLiteral("/.local/share/ezxsuite/") + program;
    }

    // Runs the starter with only the given environment (HOME is the test's
    // home unless given); the program's record, its lines.
    QStringList start(const QString &program, const QStringList &args = {}, QStringList env = {},
                      QByteArray *errors = nullptr, const QString &wrapper = QString())
    {
        // A test may start a program more than once; an old record left here could pass for the
        // result of a later start.
        QFile::remove(m_record);
        // An empty "HOME=" counts as given, so the "no home" row reaches the starter with HOME set
        // to nothing.
        if (!std::any_of(env.cbegin(), env.cend(), [](const QString &v) { return v.startsWith(QLatin1String("HOME=")); }))
            env << QStringLiteral("HOME=") + m_home;
        // These have to be passed by hand because env -i starts from an empty environment. The
        // recorder cannot write its record without RECORD.
        env << QStringLiteral("PATH=/usr/bin:/bin") << QStringLiteral("RECORD=") + m_record;
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        const QString starter = m_lib + QStringLiteral("/ezxsuite-start");
        // env -i keeps the locale and XDG variables of whoever runs the tests out of the starter.
        // A wrapper goes in front of env, so it still has the full environment itself; it must end
        // by running its arguments.
        const QStringList command = wrapper.isEmpty() ? QStringList{QStringLiteral("/usr/bin/env"), QStringLiteral("-i")}
                                                      : QStringList{wrapper, QStringLiteral("/usr/bin/env"), QStringLiteral("-i")};
        p.start(command.first(), command.mid(1) + env + QStringList{starter, program} + args);
        // The marker looks like no line of the recorder, so a comparison that fails shows that
        // time ran out. QProcess kills the program when p goes out of scope.
        if (!p.waitForFinished(10000))
            return {QStringLiteral("(still running)")};
        if (errors)
            *errors = p.readAllStandardError();
        // Item 0 is the path, item 1 the working folder and the arguments follow. The empty piece
        // after the last line break is dropped.
        return QString::fromUtf8(TestFile::read(m_record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The settings in the user's folder for orvane; a first start writes them.
    QByteArray settings() const { return TestFile::read(own(QStringLiteral("orvane")) + QStringLiteral("/Selvant.cfg")); }

private slots:
    // QtTest calls this before each test function and again for each data row, so no row sees the
    // files of another.
    void init()
    {
        // The folder is emptied and made again under the same name, so m_dir stays usable for the
        // whole run.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        m_lib = m_dir.filePath(QStringLiteral("usr/lib/ezxsuite"));
        m_home = m_dir.filePath(QStringLiteral("home"));
        m_record = m_dir.filePath(QStringLiteral("record"));
        QVERIFY(QDir().mkpath(m_home));
        QVERIFY(QDir().mkpath(m_lib));
        // The starter is put beside the program folders, as the tests give it a program's name and
        // no folder. QFile::copy takes the permissions along, so the copy can be executed if the
        // source can.
        QVERIFY(QFile::copy(SuitePaths::source(QStringLiteral("/packaging/ezxsuite-start")), m_lib + QStringLiteral("/ezxsuite-start")));
        for (const char *name : {"orvane", "tablaunch-navmenus"}) {
            const QString folder = shipped(QLatin1String(name));
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/img")));
            QVERIFY(TestFile::write(folder + QLatin1Char('/') + QLatin1String(name), recorder));
            QVERIFY(QFile::setPermissions(folder + QLatin1Char('/') + QLatin1String(name),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
            QVERIFY(TestFile::write(folder + QStringLiteral("/img/a.png"), "picture"));
        }
        // The two programs differ on purpose: the language file is to be linked into the user's
        // folder, the configuration below to be copied there.
        QVERIFY(TestFile::write(shipped(QStringLiteral("orvane")) + QStringLiteral("/English.lng"), "[Strings]\n"));
        QVERIFY(TestFile::write(shipped(QStringLiteral("tablaunch-navmenus")) + QStringLiteral("/Tamberlit.cfg"), "[MAIN]\nTabs = 1\n"));
    }

    void startsTheProgramThroughTheUsersFolder()
    {
        // Each argument breaks under a different quoting mistake: the space would split it, the
        // empty one would vanish, $HOME would be expanded and -d could be taken for an option.
        const QStringList args{QStringLiteral("two words"), QString(), QStringLiteral("$HOME"), QStringLiteral("-d")};
        const QStringList got = start(QStringLiteral("orvane"), args);
        const QString folder = own(QStringLiteral("orvane"));
        QCOMPARE(got, (QStringList{folder + QStringLiteral("/orvane"), m_dir.path(), QStringLiteral("[two words]"),
                                   QStringLiteral("[]"), QStringLiteral("[$HOME]"), QStringLiteral("[-d]")}));
        QCOMPARE(QFileInfo(folder + QStringLiteral("/orvane")).symLinkTarget(), shipped(QStringLiteral("orvane")) + QStringLiteral("/orvane"));
        QCOMPARE(QFileInfo(folder + QStringLiteral("/English.lng")).symLinkTarget(), shipped(QStringLiteral("orvane")) + QStringLiteral("/English.lng"));
        // The subfolder is a real folder with links inside. A link to the whole folder would lead
        // writes by the user into the shipped one.
        QVERIFY(QFileInfo(folder + QStringLiteral("/img")).isDir() && !QFileInfo(folder + QStringLiteral("/img")).isSymLink());
        QCOMPARE(QFileInfo(folder + QStringLiteral("/img/a.png")).symLinkTarget(), shipped(QStringLiteral("orvane")) + QStringLiteral("/img/a.png"));
    }

    // The first of LC_ALL, LC_MESSAGES and LANG that is not empty decides the language.
    void firstStartSettings_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("english");
        QTest::newRow("no locale") << QStringList() << true;
        QTest::newRow("English") << QStringList{QStringLiteral("LANG=en_GB.UTF-8")} << true;
        QTest::newRow("Russian") << QStringList{QStringLiteral("LANG=ru_RU.UTF-8")} << false;
        QTest::newRow("LC_ALL first") << QStringList{QStringLiteral("LANG=en_GB.UTF-8"), QStringLiteral("LC_ALL=ru_RU.UTF-8")} << false;
        QTest::newRow("LC_MESSAGES over LANG") << QStringList{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_MESSAGES=ru_UA.UTF-8")} << false;
        // C counts as English and still wins over a Russian LANG.
        QTest::newRow("LC_ALL=C") << QStringList{QStringLiteral("LANG=ru_RU.UTF-8"), QStringLiteral("LC_ALL=C")} << true;
        // An empty LC_ALL counts as unset, so LANG decides and the result is Russian.
        QTest::newRow("empty LC_ALL") << QStringList{QStringLiteral("LC_ALL="), QStringLiteral("LANG=ru_RU.UTF-8")} << false;
    }
    void firstStartSettings()
    {
        QFETCH(QStringList, env);
        QFETCH(bool, english);
        QVERIFY(!start(QStringLiteral("orvane"), {}, env).isEmpty());
        const QByteArray written = settings();
        // The line breaks around the text make it match a whole line. In the Russian rows the line
        // has to be absent.
        QCOMPARE(written.contains("\nLang = English.lng\n"), english);
        QVERIFY2(written.contains("\n[General]\nAutoUpdate = 1\n"), written.constData());
        QVERIFY2(written.contains("\nStatusLine = 1\n"), written.constData());
        QVERIFY2(written.contains("\n[Panel1]\nDefault = " + m_home.toUtf8() + "\nLastPath = " + m_home.toUtf8() + "\n"),
                 written.constData());
        // Panel two falls back to / only without a removable medium, so this is checked only where
        // the machine running the test has none mounted. The space before /media/ matches the
        // start of a mount point in /proc/mounts.
        if (QFileInfo::exists(QStringLiteral("/proc/mounts")) && !TestFile::read(QStringLiteral("/proc/mounts")).contains(" /media/")
            && !TestFile::read(QStringLiteral("/proc/mounts")).contains(" /run/media/"))
            QVERIFY2(written.endsWith("\n[Panel2]\nDefault = /\nLastPath = /\n"), written.constData());
    }

    void theFirstRemovableMediumIsPanelTwo()
    {
        if (::getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
            || !QFileInfo(QStringLiteral("/media")).isDir())
            QSKIP("needs root and unshare, to mount media in a mount namespace of its own");
        // A private mount namespace: the media exist for the starter only.
        const QString wrapper = m_dir.filePath(QStringLiteral("with-media"));
        // The mounts are made private first, or they could spread to the system outside. The steps
        // are joined by &&, so the starter is not reached if one fails. The stick is mounted
        // before the card, so it is the one expected, and its name has a space, which /proc/mounts
        // writes as \040.
        QVERIFY(TestFile::write(wrapper, "#!/bin/sh\n"
                                         "mount --make-rprivate / && mount -t tmpfs none /media &&\n"
                                         "mkdir -p '/media/user/USB STICK' /media/user/card &&\n"
                                         "mount -t tmpfs none '/media/user/USB STICK' && mount -t tmpfs none /media/user/card &&\n"
                                         "exec \"$@\"\n"));
        QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::ExeOwner));
        // Even root may be refused a new namespace, for instance in a container, so it is tried
        // before the real run.
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
        if (!probe.waitForFinished(5000) || probe.exitCode() != 0)
            QSKIP("no mount namespaces here");
        // start() takes a wrapper as one program name without options, so "unshare --mount" gets a
        // script of its own. The chain is this script, unshare, with-media, env, then the starter.
        const QString unshare = m_dir.filePath(QStringLiteral("unshare-media"));
        QVERIFY(TestFile::write(unshare, ("#!/bin/sh\nexec unshare --mount " + wrapper.toUtf8() + " \"$@\"\n")));
        QVERIFY(QFile::setPermissions(unshare, QFile::ReadOwner | QFile::ExeOwner));
        QByteArray errors;
        QVERIFY(!start(QStringLiteral("orvane"), {}, {}, &errors, unshare).isEmpty());
        const QByteArray written = settings();
        QVERIFY2(written.endsWith("\n[Panel2]\nDefault = /media/user/USB STICK\nLastPath = /media/user/USB STICK\n"),
                 written.constData() + errors);
    }

    // Both programs are started once, the user's and the shipped files are changed, and both are
    // started again. What the user changed must win, while shipped files that are new or gone must
    // show through.
    void theUsersFilesStay()
    {
        QVERIFY(!start(QStringLiteral("orvane")).isEmpty());
        QVERIFY(!start(QStringLiteral("tablaunch-navmenus")).isEmpty());
        const QString orvane = own(QStringLiteral("orvane"));
        const QString launcher = own(QStringLiteral("tablaunch-navmenus"));
        // The launcher's configuration is a copy of its own.
        QVERIFY(!QFileInfo(launcher + QStringLiteral("/Tamberlit.cfg")).isSymLink());
        QCOMPARE(TestFile::read(launcher + QStringLiteral("/Tamberlit.cfg")), QByteArray("[MAIN]\nTabs = 1\n"));

        // The user changes things; then an upgrade changes the shipped folder.
        QVERIFY(TestFile::write(orvane + QStringLiteral("/Selvant.cfg"), "[General]\nTwoPanels = 1\n"));
        QVERIFY(TestFile::write(orvane + QStringLiteral("/bookmarks.lst"), "Home||/home\n"));
        QVERIFY(TestFile::write(launcher + QStringLiteral("/Tamberlit.cfg"), "[MAIN]\nTabs = 3\n"));
        // This is a link into the shipped folder; writing without removing it first would change
        // the shipped file instead of making one of the user's own.
        QVERIFY(QFile::remove(orvane + QStringLiteral("/English.lng")));
        QVERIFY(TestFile::write(orvane + QStringLiteral("/English.lng"), "[Strings]\nIDS_EXIT = Leave\n"));
        // The shipped file now says 5 and the user's 3, so the check for 3 further down fails if
        // the second start copies again.
        QVERIFY(TestFile::write(shipped(QStringLiteral("tablaunch-navmenus")) + QStringLiteral("/Tamberlit.cfg"), "[MAIN]\nTabs = 5\n"));
        QVERIFY(TestFile::write(shipped(QStringLiteral("orvane")) + QStringLiteral("/img/b.png"), "new picture"));
        QVERIFY(TestFile::write(shipped(QStringLiteral("orvane")) + QStringLiteral("/Deutsch.lng"), "[Strings]\n"));
        QVERIFY(QFile::remove(shipped(QStringLiteral("orvane")) + QStringLiteral("/img/a.png")));

        QVERIFY(!start(QStringLiteral("orvane")).isEmpty());
        QVERIFY(!start(QStringLiteral("tablaunch-navmenus")).isEmpty());
        QCOMPARE(TestFile::read(orvane + QStringLiteral("/Selvant.cfg")), QByteArray("[General]\nTwoPanels = 1\n"));
        QCOMPARE(TestFile::read(orvane + QStringLiteral("/bookmarks.lst")), QByteArray("Home||/home\n"));
        QCOMPARE(TestFile::read(orvane + QStringLiteral("/English.lng")), QByteArray("[Strings]\nIDS_EXIT = Leave\n"));
        QCOMPARE(TestFile::read(launcher + QStringLiteral("/Tamberlit.cfg")), QByteArray("[MAIN]\nTabs = 3\n"));
        QCOMPARE(TestFile::read(orvane + QStringLiteral("/img/b.png")), QByteArray("new picture"));
        QVERIFY(QFileInfo(orvane + QStringLiteral("/Deutsch.lng")).isSymLink());
        // exists() follows links and is false for a dangling one too, so this check is what shows
        // that the stale link was taken away.
        QVERIFY(!QFileInfo(orvane + QStringLiteral("/img/a.png")).isSymLink());
        QVERIFY(!QFileInfo::exists(orvane + QStringLiteral("/img/a.png")));
    }

    // QtTest calls this before init(), when the paths of the row may not be set yet, so the rows
    // hold <tmp> and <home> and the test fills them in. A relative or empty XDG_DATA_HOME counts
    // as unset.
    void whereTheFolderIs_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("data");
        QTest::newRow("XDG_DATA_HOME") << QStringList{QStringLiteral("XDG_DATA_HOME=<tmp>/data")} << "<tmp>/data";
        QTest::newRow("relative XDG_DATA_HOME") << QStringList{QStringLiteral("XDG_DATA_HOME=data")} << "<home>/.local/share";
        QTest::newRow("empty XDG_DATA_HOME") << QStringList{QStringLiteral("XDG_DATA_HOME=")} << "<home>/.local/share";
    }
    void whereTheFolderIs()
    {
        QFETCH(QStringList, env);
        QFETCH(QString, data);
        for (QString &v : env)
            v.replace(QLatin1String("<tmp>"), m_dir.path());
        data.replace(QLatin1String("<tmp>"), m_dir.path()).replace(QLatin1String("<home>"), m_home);
        const QStringList got = start(QStringLiteral("orvane"), {}, env);
        // value(0) gives an empty string when nothing was recorded, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(got.value(0), data + QStringLiteral("/ezxsuite/orvane/orvane"));
    }

    void withoutAUsableFolderTheSharedOneRuns_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::newRow("no home") << QStringList{QStringLiteral("HOME=")};
        // Not even root can make folders in /proc, so this row works for any user.
        QTest::newRow("home not writable") << QStringList{QStringLiteral("HOME=/proc")};
    }
    void withoutAUsableFolderTheSharedOneRuns()
    {
        QFETCH(QStringList, env);
        QByteArray errors;
        // The argument shows that the fallback passes arguments on as well.
        const QStringList got = start(QStringLiteral("orvane"), {QStringLiteral("x")}, env, &errors);
        QCOMPARE(got, (QStringList{shipped(QStringLiteral("orvane")) + QStringLiteral("/orvane"), m_dir.path(), QStringLiteral("[x]")}));
        QVERIFY2(errors.contains("nothing can be saved"), errors.constData());
    }
};

QTEST_GUILESS_MAIN(tst_Starter)
#include "tst_Starter.moc"
