// Makes the Debian package of this build with CPack, unpacks it into a temporary
// root and starts every program from there through its command in usr/bin: on a
// virtual X server, where a shown window proves it reached its event loop, or
// offscreen (still running after a while) when the machine has no Xvfb. Checks
// the package as Debian's tools do (desktop-file-validate, lintian), and uses the
// installed orvane as an ordinary user with a fresh home folder would.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "SuitePaths.h"
#include "TestFile.h"
#include "VirtualDisplay.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString BuildDir = SuitePaths::programs(QStringLiteral("/.."));

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

Run run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(BuildDir);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.exitCode = p.exitCode();
    }
    r.output = p.readAll();
    return r;
}

// Every file below a folder, relative, with "*" after executable ones.
QStringList filesBelow(const QString &folder, const QString &prefix = QString())
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files << prefix + QDir(folder).relativeFilePath(path) + (QFileInfo(path).isExecutable() ? QStringLiteral("*") : QString());
    }
    files.sort();
    return files;
}

// What a program folder of the package holds: the binary and the shipped files,
// never what running the build made there (demo trees, settings, bookmarks, logs,
// the launcher's counter).
QStringList shippedFiles(const QString &name)
{
    const QString built = SuitePaths::programs(QStringLiteral("/")) + name;
    QStringList files{name + QStringLiteral("*")};
    if (name == QLatin1String("orvane"))
        files << QStringLiteral("English.lng") << QStringLiteral("Orvane.png") << filesBelow(built + QStringLiteral("/img"), QStringLiteral("img/"));
    // Every program with a window ships its English texts.
    if (name != QLatin1String("orvane") && name != QLatin1String("ezx-am"))
        files << QStringLiteral("English.lng");
    if (name.startsWith(QLatin1String("tablaunch-"))) {
        files << filesBelow(SuitePaths::source(QStringLiteral("/tablaunch/sample/img")), QStringLiteral("img/"))
              << filesBelow(SuitePaths::source(QStringLiteral("/tablaunch/sample/bin")), QStringLiteral("bin/"))
              << (name.endsWith(QLatin1String("navmenus")) ? QStringLiteral("Tamberlit.cfg") : QStringLiteral("Hovenmark.cfg"));
    }
    files.sort();
    return files;
}

} // namespace

class tst_Package : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;
    QString m_deb;
    VirtualDisplay m_screen;
    bool m_onScreen = false;
    QProcess m_user;
    QString m_main;
    QString m_reportFolder;

    static bool asRoot() { return ::getuid() == 0; }
    static int fileMode(const QString &path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // A fresh home folder of the user the programs run as.
    QString freshHome(const QString &name)
    {
        const QString home = m_dir.filePath(name);
        QDir().mkpath(home);
        if (asRoot())
            ::chown(QFile::encodeName(home).constData(), 65534, 65534);
        return home;
    }

    // Runs command as an ordinary user: as root, dropped to nobody; with only the
    // environment a desktop session gives.
    // pathFirst goes before the PATH (the unpacked usr/bin, for the launchers'
    // entries).
    void startAsUser(QProcess &p, const QString &command, const QStringList &args, const QString &home,
                     const QString &lang = QStringLiteral("C.UTF-8"), const QString &pathFirst = QString())
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("PATH"), pathFirst + QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), m_onScreen ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        passSanitizerSettings(env);
        if (m_onScreen)
            env.insert(QStringLiteral("DISPLAY"), m_screen.display());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (asRoot()) {
            p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                           QStringLiteral("--clear-groups"), QStringLiteral("--"), command}
                                                   + args);
        } else {
            p.start(command, args);
        }
    }

    // Sanitizer settings go on to the programs (the tests also run on a sanitizer
    // build). The user cannot write the run's report folder: reports go to one of
    // this test and are copied there at the end, so that they still count. Nor may
    // the user be able to read a suppressions file (the checkout may be private),
    // and a sanitizer that cannot read it ends the program: the programs of a
    // sanitizer build carry the suppressions themselves.
    void passSanitizerSettings(QProcessEnvironment &env)
    {
        const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            QStringList options = own.value(QLatin1String(name)).split(QLatin1Char(':'), Qt::SkipEmptyParts);
            options.removeIf([](const QString &option) { return option.startsWith(QLatin1String("suppressions=")); });
            for (QString &option : options) {
                if (option.startsWith(QLatin1String("log_path="))) {
                    m_reportFolder = QFileInfo(option.mid(9)).path();
                    option = QStringLiteral("log_path=") + userReports() + QStringLiteral("/report");
                }
            }
            if (!options.isEmpty())
                env.insert(QLatin1String(name), options.join(QLatin1Char(':')));
        }
    }
    QString userReports() const { return m_dir.filePath(QStringLiteral("sanitizer-reports")); }

    // Waits until the program shows this many windows, the topmost one with this
    // title when one is given, and gives it the X focus (without a window manager
    // nobody else does); the topmost one's title, or nothing when they did not come.
    QString showing(QProcess &p, int count, const QString &title = QString())
    {
        for (int i = 0; i < 400 && p.state() == QProcess::Running; ++i) {
            const QStringList shown = visibleWindowsOf(p);
            if (shown.size() == count) {
                if (m_main.isEmpty())
                    m_main = shown.first();
                QString top = m_main;
                for (const QString &id : shown) {
                    if (id != m_main)
                        top = id;
                }
                const QString name = m_screen.xdotool({QStringLiteral("getwindowname"), top});
                if (title.isEmpty() || name == title) {
                    m_screen.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), top});
                    return name;
                }
            }
            QTest::qWait(25);
        }
        return QString();
    }
    QStringList visibleWindowsOf(const QProcess &p)
    {
        const QString ids = m_screen.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                              QString::number(p.processId())});
        return ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void key(const QString &name, int holdMs = 0) { m_screen.key(name, holdMs, 80); }
    void type(const QString &text)
    {
        m_screen.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        QTest::qWait(80);
    }
    bool ended(QProcess &p)
    {
        return (p.state() == QProcess::NotRunning || p.waitForFinished(10000)) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        const QString cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
        if (cpack.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("needs cpack and dpkg-deb");
        QVERIFY(m_dir.isValid());
        // The unpacked programs are run by an ordinary user too.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ReadOther));
        QVERIFY(QDir().mkpath(userReports()));
        QVERIFY(::chmod(QFile::encodeName(userReports()).constData(), 01777) == 0);
        const QString out = m_dir.filePath(QStringLiteral("out"));
        const Run made = run(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out,
                                     QStringLiteral("--config"), BuildDir + QStringLiteral("/CPackConfig.cmake")});
        QVERIFY2(made.exitCode == 0, made.output.constData());
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out + QLatin1Char('/') + debs.first();
        m_deb = deb;

        m_root = m_dir.filePath(QStringLiteral("root"));
        const Run unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, m_root});
        QVERIFY2(unpacked.exitCode == 0, unpacked.output.constData());

        const Run depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
        QCOMPARE(depends.exitCode, 0);
        // No program starts without a platform plugin: a dependency, not a suggestion.
        for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins"})
            QVERIFY2(depends.output.contains(package), depends.output.constData());
        const Run recommends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Recommends")});
        QVERIFY2(recommends.output.contains("mplayer"), recommends.output.constData());

        m_onScreen = VirtualDisplay::available() && m_screen.start();
    }

    void program_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("desktopEntry");
        const QString picks = m_dir.path();
        const QStringList all{QStringLiteral("orvane"), QStringLiteral("tablaunch-navmenus"),
                              QStringLiteral("tablaunch-onemenu"), QStringLiteral("vantor")};
        for (const QString &name : all) {
            if (!QFileInfo::exists(SuitePaths::programs(QStringLiteral("/%1/%1")).arg(name)))
                continue;
            // vantor starts in its file picker, before any player runs.
            const QStringList args = name == QLatin1String("vantor")
                ? QStringList{QStringLiteral("-p"), QStringLiteral("/bin/true"), QStringLiteral("-d"), picks}
                : QStringList();
            QTest::newRow(qPrintable(name)) << name << args << true;
        }
        QTest::newRow("ezx-am") << QStringLiteral("ezx-am") << QStringList() << false;
    }
    void program()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        QFETCH(bool, desktopEntry);

        const QString command = m_root + QStringLiteral("/usr/bin/") + name;
        const QString binary = m_root + QStringLiteral("/usr/lib/ezxsuite/%1/%1").arg(name);
        QVERIFY2(QFileInfo(command).isExecutable(), qPrintable(command));
        QVERIFY2(QFileInfo(binary).isExecutable(), qPrintable(binary));
        QCOMPARE(filesBelow(QFileInfo(binary).path()), shippedFiles(name));
        if (desktopEntry) {
            QFile entry(m_root + QStringLiteral("/usr/share/applications/ezxsuite-%1.desktop").arg(name));
            QVERIFY(entry.open(QIODevice::ReadOnly));
            const QByteArray text = entry.readAll();
            QVERIFY(text.startsWith("[Desktop Entry]\n"));
            const QByteArray icon = text.mid(text.indexOf("\nIcon=") + 6).split('\n').first();
            QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/")
                                      + QString::fromUtf8(icon) + QStringLiteral(".svg")));
            const QImage drawn(m_root + QStringLiteral("/usr/share/icons/hicolor/48x48/apps/") + QString::fromUtf8(icon)
                               + QStringLiteral(".png"));
            QCOMPARE(drawn.size(), QSize(48, 48));
        }
        if (!desktopEntry)
            return; // ezx-am is a service without a window

        QProcess p;
        startAsUser(p, command, args, freshHome(QStringLiteral("home-") + name));
        QVERIFY(p.waitForStarted());

        if (!m_onScreen) {
            QTest::qWait(1500);
            QVERIFY2(p.state() == QProcess::Running, "ended on its own");
        } else {
            QVERIFY2(!m_screen.waitForWindow(p).isEmpty(), "showed no window");
        }
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
    }

    void desktopEntriesAreValid()
    {
        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validate.isEmpty())
            QSKIP("needs desktop-file-validate (desktop-file-utils, scripts/setup.sh installs it)");
        const QDir entries(m_root + QStringLiteral("/usr/share/applications"));
        const QStringList names = entries.entryList({QStringLiteral("*.desktop")}, QDir::Files);
        QCOMPARE(names.size(), 4);
        for (const QString &name : names) {
            const Run checked = run(validate, {entries.filePath(name)});
            QVERIFY2(checked.exitCode == 0 && checked.output.isEmpty(), checked.output.constData());
        }
    }

    // Started as a desktop starts entries (GLib's launcher), with a recording
    // vantor on the PATH and blanks in the home folder's name.
    void vantorsEntryPicksInTheHomeFolder()
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("needs gio (libglib2.0-bin) to start a desktop entry");
        const QString bin = m_dir.filePath(QStringLiteral("recording-bin"));
        const QString record = m_dir.filePath(QStringLiteral("vantor-args"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(TestFile::write(bin + QStringLiteral("/vantor"),
                                "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done >\"" + record.toUtf8() + "\"\n"));
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/vantor"), QFile::ReadOwner | QFile::ExeOwner));
        QProcess p;
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("a home")));
        env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        p.setProcessEnvironment(env);
        p.start(gio, {QStringLiteral("launch"), m_root + QStringLiteral("/usr/share/applications/ezxsuite-vantor.desktop")});
        QVERIFY(p.waitForFinished(10000));
        const QByteArray home = env.value(QStringLiteral("HOME")).toUtf8();
        QTRY_COMPARE(TestFile::read(record), "[-p]\n[/usr/bin/mplayer]\n[-h]\n[" + home + "]\n[-d]\n[" + home + "]\n");
    }

    // lintian at every level (errors to pedantic, experimental ones too) finds
    // nothing but the tags the README lists with the reason each stays, and
    // never a hardening one.
    void lintianIsClean()
    {
#ifdef SUITE_SANITIZED_BUILD
        QSKIP("a sanitizer build's package is not one to ship: lintian runs on the plain build's");
#endif
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("needs lintian (scripts/setup.sh installs it)");
        QProcess p;
        startAsUser(p, lintian, {QStringLiteral("-I"), QStringLiteral("-E"), QStringLiteral("--pedantic"), m_deb},
                    freshHome(QStringLiteral("home-lintian")));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.waitForFinished(300000);
        const QByteArray output = p.readAll();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, output.constData());
        const QByteArray readme = TestFile::read(SuitePaths::source(QStringLiteral("/README.md")));
        QStringList unexplained;
        for (const QByteArray &line : output.split('\n')) {
            // "<level>: ezxsuite: <tag> [<file>]"
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() < 3)
                continue;
            const QByteArray &tag = words.at(2);
            if (tag.startsWith("hardening-") || !readme.contains("| `" + tag + "` |"))
                unexplained << QString::fromUtf8(line);
        }
        QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.join(QLatin1Char('\n'))));
    }

    // A new user: the first start makes the program folder under the home folder
    // and opens the home folder with English texts (a folder made by key 7 lands
    // there, the dialogs have English titles); a bookmark added by keys and
    // a setting changed in the options dialog are there at the next start.
    void firstStartsOfAUser()
    {
        if (!m_onScreen)
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        const QString home = freshHome(QStringLiteral("home-user"));
        const QString folder = home + QStringLiteral("/.local/share/ezxsuite/orvane");
        const QString orvane = m_root + QStringLiteral("/usr/bin/orvane");
        const QString shipped = m_root + QStringLiteral("/usr/lib/ezxsuite/orvane");

        m_main.clear();
        startAsUser(m_user, orvane, {}, home);
        QVERIFY(m_user.waitForStarted());
        QVERIFY2(!showing(m_user, 1).isEmpty(), "orvane showed no window");
        QCOMPARE(QFileInfo(folder + QStringLiteral("/orvane")).symLinkTarget(), shipped + QStringLiteral("/orvane"));
        QCOMPARE(QFileInfo(folder + QStringLiteral("/img/folder.png")).symLinkTarget(), shipped + QStringLiteral("/img/folder.png"));
        const QByteArray first = TestFile::read(folder + QStringLiteral("/Selvant.cfg"));
        // The settings and the bookmarks name the user's folders: the user's alone.
        QCOMPARE(fileMode(folder + QStringLiteral("/Selvant.cfg")), 0600);
        QVERIFY2(first.contains("\nLang = English.lng\n"), first.constData());
        QVERIFY2(first.contains("\n[Panel1]\nDefault = " + home.toUtf8() + "\n"), first.constData());

        // Key 7 makes a folder in the folder shown: the home folder.
        key(QStringLiteral("7"));
        QCOMPARE(showing(m_user, 2, QStringLiteral("Creating...")), QStringLiteral("Creating..."));
        type(QStringLiteral("Made"));
        key(QStringLiteral("Return"));
        QVERIFY(!showing(m_user, 1).isEmpty());
        QTRY_VERIFY(QFileInfo(home + QStringLiteral("/Made")).isDir());

        // Key 9 lists the bookmarks; its menu's second item adds one.
        key(QStringLiteral("9"));
        QCOMPARE(showing(m_user, 2, QStringLiteral("Bookmarks")), QStringLiteral("Bookmarks"));
        key(QStringLiteral("F10"));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        QCOMPARE(showing(m_user, 3, QStringLiteral("New bookmark")), QStringLiteral("New bookmark"));
        type(QStringLiteral("Home"));
        key(QStringLiteral("Down"));
        type(home);
        key(QStringLiteral("Return"));
        QCOMPARE(showing(m_user, 2, QStringLiteral("Bookmarks")), QStringLiteral("Bookmarks"));
        const QString bookmarks = folder + QStringLiteral("/bookmarks.lst");
        QTRY_COMPARE(TestFile::read(bookmarks), "Home||" + home.toUtf8() + "\n");
        QCOMPARE(fileMode(bookmarks), 0600);
        key(QStringLiteral("Escape"));
        QVERIFY(!showing(m_user, 1).isEmpty());

        // Options (the third menu item): tick the fourth switch, two panels; accept.
        key(QStringLiteral("F10"));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        QCOMPARE(showing(m_user, 2, QStringLiteral("Settings")), QStringLiteral("Settings"));
        for (int i = 0; i < 3; ++i)
            key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        key(QStringLiteral("F10"));
        QVERIFY(!showing(m_user, 1).isEmpty());
        const QString settings = folder + QStringLiteral("/Selvant.cfg");
        QTRY_VERIFY(TestFile::read(settings).contains("\nTwoPanels = 1\n"));

        key(QStringLiteral("Escape"));
        QVERIFY2(ended(m_user), "Escape did not end orvane");

        // A package upgrade: a new picture and language, a picture gone.
        QVERIFY(TestFile::write(shipped + QStringLiteral("/img/new.png"), TestFile::read(shipped + QStringLiteral("/img/file.png"))));
        QVERIFY(TestFile::write(shipped + QStringLiteral("/Deutsch.lng"), "[Strings]\nIDS_BOOKMARKS = Lesezeichen\n"));
        QVERIFY(QFile::remove(shipped + QStringLiteral("/img/about.png")));

        m_main.clear();
        startAsUser(m_user, orvane, {}, home);
        QVERIFY(m_user.waitForStarted());
        QVERIFY2(!showing(m_user, 1).isEmpty(), "orvane showed no window at its second start");
        key(QStringLiteral("Escape"));
        QVERIFY2(ended(m_user), "Escape did not end orvane");

        QCOMPARE(TestFile::read(bookmarks), "Home||" + home.toUtf8() + "\n");
        const QByteArray kept = TestFile::read(settings);
        QCOMPARE(fileMode(settings), 0600);
        QCOMPARE(fileMode(bookmarks), 0600);
        QVERIFY2(kept.contains("\nTwoPanels = 1\n") && kept.contains("\nLang = English.lng\n"), kept.constData());
        QCOMPARE(QFileInfo(folder + QStringLiteral("/img/new.png")).symLinkTarget(), shipped + QStringLiteral("/img/new.png"));
        QCOMPARE(QFileInfo(folder + QStringLiteral("/Deutsch.lng")).symLinkTarget(), shipped + QStringLiteral("/Deutsch.lng"));
        QVERIFY(!QFileInfo(folder + QStringLiteral("/img/about.png")).isSymLink());
        QCOMPARE(QFileInfo(settings).ownerId(), asRoot() ? 65534u : ::getuid());
        QVERIFY(QFile::remove(shipped + QStringLiteral("/img/new.png")));
        QVERIFY(QFile::remove(shipped + QStringLiteral("/Deutsch.lng")));
    }

    // The launchers' first configuration starts the installed file manager (on the
    // user's own folder) and the player's picker.
    void launcherEntries_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"tablaunch-navmenus", "tablaunch-onemenu"}) {
            if (QFileInfo::exists(SuitePaths::programs(QStringLiteral("/%1/%1")).arg(QLatin1String(name))))
                QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void launcherEntries()
    {
        QFETCH(QString, name);
        if (!m_onScreen)
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        const QString home = freshHome(QStringLiteral("home-") + name + QStringLiteral("-user"));
        m_main.clear();
        startAsUser(m_user, m_root + QStringLiteral("/usr/bin/") + name, {}, home, QStringLiteral("C.UTF-8"),
                    m_root + QStringLiteral("/usr/bin:"));
        QVERIFY(m_user.waitForStarted());
        QVERIFY2(!showing(m_user, 1).isEmpty(), "the launcher showed no window");
        QVERIFY(!QFileInfo(home + QStringLiteral("/.local/share/ezxsuite/") + name + QStringLiteral("/img")).isSymLink());

        QList<qint64> started;
        const auto startedWindow = [&](const char *program) {
            for (int i = 0; i < 400; ++i) {
                const QString id = m_screen.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--classname"), QLatin1String(program)});
                if (!id.isEmpty()) {
                    started << m_screen.xdotool({QStringLiteral("getwindowpid"), id.split(QLatin1Char('\n')).first()}).toLongLong();
                    return true;
                }
                QTest::qWait(25);
            }
            return false;
        };
        key(QStringLiteral("Return"));
        const bool orvane = startedWindow("orvane");
        QVERIFY(!showing(m_user, 1).isEmpty());
        key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        const bool vantor = startedWindow("vantor");
        // The player's entry hands it the user's home, where MPlayer keeps ~/.mplayer.
        const QByteArray vantorArgs = started.size() == 2
            ? TestFile::read(QStringLiteral("/proc/%1/cmdline").arg(started.at(1))) : QByteArray();
        for (const qint64 pid : started)
            ::kill(pid_t(pid), SIGTERM);
        QVERIFY2(orvane, "the Orvane entry showed no orvane");
        QVERIFY2(vantor, "the Vantor entry showed no vantor");
        QVERIFY2(vantorArgs.contains(QByteArray("\0-h\0", 4) + QFile::encodeName(home) + '\0'), vantorArgs.constData());
        QVERIFY(QFileInfo(home + QStringLiteral("/.local/share/ezxsuite/orvane/orvane")).isSymLink());
        QVERIFY(!showing(m_user, 1).isEmpty());
        key(QStringLiteral("Escape"));
        QVERIFY2(ended(m_user), "Escape did not end the launcher");
    }

    void cleanupTestCase()
    {
        if (m_user.state() != QProcess::NotRunning) {
            m_user.kill();
            m_user.waitForFinished();
        }
        if (m_reportFolder.isEmpty())
            return;
        const QDir reports(userReports());
        for (const QString &name : reports.entryList(QDir::Files))
            QFile::copy(reports.filePath(name), m_reportFolder + QStringLiteral("/package-") + name);
    }
};

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_Package.moc"
