// Starts scripts/orvane.sh without a display, as root, from a copy of the source
// tree whose setup step does nothing, and checks what another local user
// (nobody) can reach of the virtual screen, what its starter can, and that the
// script leaves nothing behind.
#include "SuitePaths.h"
#include "TestFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What x11vnc -storepasswd writes for the password "abcdefgh".
const QByteArray ownPasswordFile = QByteArray::fromHex("db8ab02565e3b4c2");

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The live processes of a process group, from /proc.
QList<qint64> processGroup(qint64 group)
{
    QList<qint64> members;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        // "pid (comm) state ppid pgrp …": comm may hold anything, so count from its end.
        const QByteArray stat = TestFile::read(QStringLiteral("/proc/%1/stat").arg(entry));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(0) != "Z" && fields.at(2).toLongLong() == group)
            members << pid;
    }
    return members;
}

// Running, or stopped, not a zombie (which a container's first process may never reap).
bool isLive(qint64 pid)
{
    const QByteArray stat = TestFile::read(QStringLiteral("/proc/%1/stat").arg(pid));
    const int end = int(stat.lastIndexOf(')'));
    return end > 0 && stat.size() > end + 2 && stat.at(end + 2) != 'Z';
}

// The inode of path, or 0 when there is none.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QString environmentOf(qint64 pid, const QByteArray &name)
{
    for (const QByteArray &entry : TestFile::read(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0')) {
        if (entry.startsWith(name + '='))
            return QString::fromLocal8Bit(entry.mid(name.size() + 1));
    }
    return QString();
}

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end, as root or, through setpriv, as user nobody.
Result run(const QString &program, const QStringList &args, const QProcessEnvironment &env, bool asNobody)
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (asNobody)
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                       QStringLiteral("--clear-groups"), program} + args);
    else
        p.start(program, args);
    Result r;
    if (p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    else
        p.kill();
    p.waitForFinished();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// One start of the script, in a process group of its own: whatever a test
// finds, nothing the script started outlives it.
class HeadlessRun
{
public:
    HeadlessRun(const QString &script, const QProcessEnvironment &env)
    {
        m_script.setProcessEnvironment(env);
        m_script.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_script.start(QStringLiteral("/bin/sh"), {script});
    }
    ~HeadlessRun()
    {
        if (m_script.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_script.processId()), SIGTERM);
            m_script.waitForFinished(5000);
        }
        if (m_group > 0)
            ::kill(-pid_t(m_group), SIGKILL);
    }
    HeadlessRun(const HeadlessRun &) = delete;
    HeadlessRun &operator=(const HeadlessRun &) = delete;

    // Waits for the lines that tell how to reach the screen and reads them.
    bool waitForScreen()
    {
        if (!m_script.waitForStarted())
            return false;
        m_group = m_script.processId();
        static const QRegularExpression last(QStringLiteral("DISPLAY=(:\\d+) XAUTHORITY=(\\S+)\\n"));
        for (int i = 0; i < 600 && m_script.state() == QProcess::Running && !last.match(out).hasMatch(); ++i) {
            m_script.waitForReadyRead(100);
            out += QString::fromLocal8Bit(m_script.readAllStandardOutput());
        }
        err += QString::fromLocal8Bit(m_script.readAllStandardError());
        const QRegularExpressionMatch screen = last.match(out);
        const QRegularExpressionMatch tcp
            = QRegularExpression(QStringLiteral("vncviewer -passwd (\\S+) (127\\.0\\.0\\.1::\\d+)\\n")).match(out);
        const QRegularExpressionMatch local
            = QRegularExpression(QStringLiteral("vncviewer -passwd \\S+ (/\\S+)\\n")).match(out);
        if (!screen.hasMatch() || !tcp.hasMatch())
            return false;
        // Below a deep temporary folder the path is too long for a socket,
        // and the script says so.
        const QString folder = QFileInfo(screen.captured(2)).path();
        const bool socketFits = QFile::encodeName(folder + QStringLiteral("/vnc.socket")).size() < 108;
        if (socketFits ? !local.hasMatch() : !out.contains(QStringLiteral("\nNo VNC socket: its path would be longer")))
            return false;
        display = screen.captured(1);
        xauthority = screen.captured(2);
        passwordFile = tcp.captured(1);
        address = tcp.captured(2);
        socket = local.captured(1);
        return true;
    }

    // Waits up to thirty seconds for the script's end (a loaded machine ends a
    // sanitizer build's servers slowly).
    bool waitForEnd()
    {
        m_script.waitForFinished(30000);
        err += QString::fromLocal8Bit(m_script.readAllStandardError());
        return m_script.state() == QProcess::NotRunning;
    }

    // What is left of the run's processes, a moment after the script ended.
    QList<qint64> leftOver() const
    {
        QList<qint64> left = processGroup(m_group);
        for (int i = 0; i < 100 && !left.isEmpty(); ++i) {
            QTest::qWait(100);
            left = processGroup(m_group);
        }
        return left;
    }

    // orvane's process id, waiting up to thirty seconds for it to start.
    qint64 orvane() const
    {
        for (int i = 0; i < 300; ++i) {
            for (const qint64 pid : processGroup(m_group)) {
                if (TestFile::read(QStringLiteral("/proc/%1/comm").arg(pid)) == "orvane\n")
                    return pid;
            }
            QTest::qWait(100);
        }
        return 0;
    }

    qint64 group() const { return m_group; }
    const QProcess &script() const { return m_script; }

    QString out, err;
    QString display, xauthority, passwordFile, address, socket;

private:
    QProcess m_script;
    qint64 m_group = 0;
};

enum class Ending { SoftKey, Interrupt, Terminate, Kill };

// The TCP ports listened on, as ss shows them.
QString listeningPorts()
{
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-Hltn")});
    ss.waitForFinished(5000);
    return QString::fromLocal8Bit(ss.readAllStandardOutput());
}

bool listensOn(const QString &address)
{
    const QString port = address.section(QLatin1Char(':'), -1);
    return QRegularExpression(QStringLiteral("[:\\s]%1\\s").arg(port)).match(listeningPorts()).hasMatch();
}
}
Q_DECLARE_METATYPE(Ending)

class tst_OrvaneHeadless : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tree;  // scripts/orvane.sh, a setup.sh that does nothing, the built orvane
    QTemporaryDir m_probe; // rfbprobe where user nobody may run it
    QString m_script;

    QString probe() const { return m_probe.filePath(QStringLiteral("rfbprobe")); }

    // The caller's environment without a display, its home and runtime folders
    // replaced; TMPDIR too when given.
    static QProcessEnvironment scriptEnvironment(const QString &home, const QString &runtime, const QString &tmp)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("XAUTHORITY"),
                                    QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("TMPDIR")})
            env.remove(name);
        env.insert(QStringLiteral("HOME"), home);
        if (!runtime.isEmpty())
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (!tmp.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), tmp);
        return env;
    }

    // An X client's environment; the cookie file's name even where it cannot be read.
    static QProcessEnvironment xEnvironment(const QString &display, const QString &xauthority)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
        if (xauthority.isEmpty())
            env.remove(QStringLiteral("XAUTHORITY"));
        else
            env.insert(QStringLiteral("XAUTHORITY"), xauthority);
        return env;
    }

    Result rfbprobe(const QStringList &args, bool asNobody) const
    {
        return run(probe(), args, QProcessEnvironment::systemEnvironment(), asNobody);
    }

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("needs root: it checks what user nobody can reach of a screen root started");
        for (const char *tool : {"Xvfb", "x11vnc", "xauth", "socat", "xdotool", "setpriv"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/setup.sh installs it)").arg(QLatin1String(tool))));
        }
        QVERIFY(QDir().mkpath(m_tree.filePath(QStringLiteral("scripts"))));
        QVERIFY(QDir().mkpath(m_tree.filePath(QStringLiteral("build/programs/orvane"))));
        m_script = m_tree.filePath(QStringLiteral("scripts/orvane.sh"));
        QVERIFY(QFile::copy(SuitePaths::source(QStringLiteral("/scripts/orvane.sh")), m_script));
        const QString setup = m_tree.filePath(QStringLiteral("scripts/setup.sh"));
        QVERIFY(TestFile::write(setup, "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(setup, QFile::permissions(setup) | QFile::ExeOwner));
        QVERIFY(QFile::copy(SuitePaths::programs(QStringLiteral("/orvane/orvane")),
                            m_tree.filePath(QStringLiteral("build/programs/orvane/orvane"))));

        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(m_probe.path(), everyone));
        QVERIFY(QFile::copy(SuitePaths::built(QStringLiteral("rfbprobe")), probe()));
        QVERIFY(QFile::setPermissions(probe(), everyone));
    }

    void guardedScreen_data()
    {
        QTest::addColumn<bool>("runtimeFolder"); // XDG_RUNTIME_DIR set; else only TMPDIR
        QTest::addColumn<int>("ownFileMode");    // of ~/.vnc/passwd; 0: none
        QTest::addColumn<Ending>("ending");
        QTest::newRow("random password in the runtime folder, soft key ends") << true << 0 << Ending::SoftKey;
        QTest::newRow("own password file, temporary folder, interrupted") << false << 0600 << Ending::Interrupt;
        QTest::newRow("own password file others can read, terminated") << true << 0644 << Ending::Terminate;
        QTest::newRow("random password, the script killed outright") << false << 0 << Ending::Kill;
    }
    void guardedScreen()
    {
        QFETCH(bool, runtimeFolder);
        QFETCH(int, ownFileMode);
        QFETCH(Ending, ending);
        QTemporaryDir home, base;
        const QString own = home.filePath(QStringLiteral(".vnc/passwd"));
        if (ownFileMode != 0) {
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".vnc"))));
            QVERIFY(TestFile::write(own, ownPasswordFile));
            QVERIFY(::chmod(QFile::encodeName(own).constData(), mode_t(ownFileMode)) == 0);
        }
        HeadlessRun screen(m_script, runtimeFolder ? scriptEnvironment(home.path(), base.path(), QString())
                                                   : scriptEnvironment(home.path(), QString(), base.path()));
        QVERIFY2(screen.waitForScreen(), qPrintable(screen.out + screen.err));

        // What the script made lives in one folder of its own, for root only.
        const QString folder = QFileInfo(screen.xauthority).path();
        QCOMPARE(QFileInfo(folder).path(), base.path());
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(screen.xauthority), 0600);
        if (!screen.socket.isEmpty())
            QCOMPARE(QFileInfo(screen.socket).path(), folder);
        if (ownFileMode == 0600) {
            QCOMPARE(screen.passwordFile, own);
        } else {
            QCOMPARE(QFileInfo(screen.passwordFile).path(), folder);
            QCOMPARE(modeOf(screen.passwordFile), 0600);
            QCOMPARE(screen.err.contains(QStringLiteral("Not using ") + own), ownFileMode != 0);
        }

        // User nobody is offered VNC authentication only, cannot read the
        // password, cannot reach the socket and cannot open the X display.
        const Result offered = rfbprobe({screen.address}, true);
        QCOMPARE(offered.exitCode, 0);
        const QRegularExpressionMatch types = QRegularExpression(QStringLiteral("^types((?: \\d+)+)$"),
                                                                 QRegularExpression::MultilineOption).match(offered.out);
        QVERIFY2(types.hasMatch(), qPrintable(offered.out + offered.err));
        QVERIFY2(!types.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QStringLiteral("1")),
                 qPrintable(offered.out));
        const Result withFile = rfbprobe({screen.address, screen.passwordFile}, true);
        QCOMPARE(withFile.exitCode, 1);
        QVERIFY2(withFile.out.contains(QStringLiteral("failed: cannot read the password file")), qPrintable(withFile.out));
        if (!screen.socket.isEmpty()) {
            const Result bySocket = rfbprobe({screen.socket}, true);
            QCOMPARE(bySocket.exitCode, 1);
            QVERIFY2(bySocket.out.startsWith(QStringLiteral("failed: connect:")), qPrintable(bySocket.out));
        }
        const QStringList where{QStringLiteral("getmouselocation")};
        const Result x = run(QStringLiteral("xdotool"), where, xEnvironment(screen.display, screen.xauthority), true);
        QVERIFY(x.exitCode != 0);
        QVERIFY2(x.err.contains(QStringLiteral("Authorization required")) && x.err.contains(QStringLiteral("Can't open display")),
                 qPrintable(x.err));

        // Root needs the cookie as well; with it, the display opens.
        QVERIFY(run(QStringLiteral("xdotool"), where, xEnvironment(screen.display, QString()), false).exitCode != 0);
        const QProcessEnvironment x11 = xEnvironment(screen.display, screen.xauthority);
        const Result mouse = run(QStringLiteral("xdotool"), where, x11, false);
        QCOMPARE(mouse.exitCode, 0);
        QVERIFY(mouse.out.startsWith(QStringLiteral("x:")));

        // The password file lets its owner in, over TCP and through the socket;
        // another password does not.
        QStringList addresses{screen.address};
        if (!screen.socket.isEmpty())
            addresses << screen.socket;
        for (const QString &address : addresses) {
            const Result in = rfbprobe({address, screen.passwordFile}, false);
            QVERIFY2(in.exitCode == 0 && in.out.contains(QStringLiteral("\nscreen 240x320\n")), qPrintable(in.out));
        }
        const QString wrong = home.filePath(QStringLiteral("wrong"));
        QVERIFY(TestFile::write(wrong, QByteArray::fromHex("0123456789abcdef")));
        const Result refused = rfbprobe({screen.address, wrong}, false);
        QVERIFY2(refused.exitCode == 1 && refused.out.contains(QStringLiteral("failed: authentication")),
                 qPrintable(refused.out));

        // orvane runs on the screen with the cookie.
        const qint64 orvane = screen.orvane();
        QVERIFY(orvane > 0);
        QCOMPARE(environmentOf(orvane, "DISPLAY"), screen.display);
        QCOMPARE(environmentOf(orvane, "XAUTHORITY"), screen.xauthority);
        const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(orvane)};
        QString window;
        for (int i = 0; i < 600 && window.isEmpty(); ++i) {
            window = run(QStringLiteral("xdotool"), search, x11, false).out.section(QLatin1Char('\n'), 0, 0);
            if (window.isEmpty())
                QTest::qWait(50);
        }
        QVERIFY2(!window.isEmpty(), "orvane showed no window");
        QVERIFY2(listensOn(screen.address), qPrintable(listeningPorts()));
        const QList<qint64> started = processGroup(screen.group());
        const QString xSocket = QStringLiteral("/tmp/.X11-unix/X") + screen.display.mid(1);
        const ino_t xSocketInode = inodeOf(xSocket);
        QVERIFY(xSocketInode != 0);

        switch (ending) {
        case Ending::SoftKey:
            // Without a window manager the focus may come after the first key.
            for (int i = 0; i < 100 && screen.script().state() == QProcess::Running; ++i) {
                run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, x11, false);
                run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}, x11, false);
                QTest::qWait(300);
            }
            break;
        case Ending::Interrupt: // as Ctrl-C in its terminal would
            QCOMPARE(::kill(-pid_t(screen.group()), SIGINT), 0);
            break;
        case Ending::Terminate:
            QCOMPARE(::kill(pid_t(screen.script().processId()), SIGTERM), 0);
            break;
        case Ending::Kill: // no trap runs: the servers and a watcher see to it
            QCOMPARE(::kill(pid_t(screen.script().processId()), SIGKILL), 0);
            break;
        }
        QVERIFY2(screen.waitForEnd(), "the script did not end");
        if (ending == Ending::SoftKey)
            QCOMPARE(screen.script().exitCode(), 0);

        // Nothing of it is left but the user's own password file.
        QCOMPARE(screen.leftOver(), QList<qint64>());
        // By process id too, should one have left the group.
        for (const qint64 pid : started)
            QTRY_VERIFY2(!isLive(pid), qPrintable(QString::number(pid)));
        QTRY_VERIFY(!listensOn(screen.address));
        QTRY_VERIFY(!QFileInfo::exists(folder));
        // A server started meanwhile (by anyone) may take the display number again.
        QTRY_VERIFY(inodeOf(xSocket) != xSocketInode);
        QCOMPARE(QDir(base.path()).entryList({QStringLiteral("orvane-screen.*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        if (ownFileMode != 0)
            QCOMPARE(TestFile::read(own), ownPasswordFile);
        QVERIFY2(rfbprobe({screen.address}, false).exitCode != 0, "the VNC port is still served");
    }

    // A run killed outright before its watcher could tidy up leaves a folder that
    // nothing holds: the next start removes it, but not one still in use.
    void aStartClearsStaleScreenFolders()
    {
        QTemporaryDir home, runtime;
        const QString stale = runtime.filePath(QStringLiteral("orvane-screen.stale"));
        const QString inUse = runtime.filePath(QStringLiteral("orvane-screen.in-use"));
        for (const QString &folder : {stale, inUse}) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(TestFile::write(folder + QStringLiteral("/lock"), QByteArray()));
            QVERIFY(TestFile::write(folder + QStringLiteral("/passwd"), "secret"));
        }
        QProcess holder;
        holder.start(QStringLiteral("flock"), {inUse + QStringLiteral("/lock"), QStringLiteral("sleep"), QStringLiteral("60")});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(run(QStringLiteral("flock"), {QStringLiteral("-n"), inUse + QStringLiteral("/lock"), QStringLiteral("true")},
                        QProcessEnvironment::systemEnvironment(), false).exitCode != 0);
        HeadlessRun screen(m_script, scriptEnvironment(home.path(), runtime.path(), QString()));
        QVERIFY2(screen.waitForScreen(), qPrintable(screen.out + screen.err));
        QVERIFY(!QFileInfo::exists(stale));
        QCOMPARE(TestFile::read(inUse + QStringLiteral("/passwd")), QByteArray("secret"));
        holder.kill();
        holder.waitForFinished();
    }

    void secondRunNewPassword()
    {
        QTemporaryDir home, runtime, keep;
        const QProcessEnvironment env = scriptEnvironment(home.path(), runtime.path(), QString());
        HeadlessRun first(m_script, env);
        QVERIFY2(first.waitForScreen(), qPrintable(first.out + first.err));
        const QString firstPassword = keep.filePath(QStringLiteral("first"));
        QVERIFY(QFile::copy(first.passwordFile, firstPassword));
        QCOMPARE(TestFile::read(firstPassword).size(), 8);
        // Stopped at once, while its servers may still be settling.
        QCOMPARE(::kill(pid_t(first.script().processId()), SIGTERM), 0);
        QVERIFY2(first.waitForEnd(), "the script did not end");
        QCOMPARE(first.leftOver(), QList<qint64>());
        QVERIFY(!QFileInfo::exists(first.passwordFile));

        HeadlessRun second(m_script, env);
        QVERIFY2(second.waitForScreen(), qPrintable(second.out + second.err));
        QVERIFY(second.passwordFile != first.passwordFile);
        QVERIFY(TestFile::read(second.passwordFile) != TestFile::read(firstPassword));
        const Result old = rfbprobe({second.address, firstPassword}, false);
        QVERIFY2(old.exitCode == 1 && old.out.contains(QStringLiteral("failed: authentication")), qPrintable(old.out));
        QCOMPARE(rfbprobe({second.address, second.passwordFile}, false).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneHeadless)
#include "tst_OrvaneHeadless.moc"
