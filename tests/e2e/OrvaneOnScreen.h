#pragma once

// The built orvane in a program folder of its own on a virtual X server with
// no window manager, driven by xdotool keys as a user would press them.

#include "SuitePaths.h"
#include "TestFile.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class OrvaneOnScreen
{
public:
    explicit OrvaneOnScreen(const VirtualDisplay &screen, int holdTime)
        : m_screen(screen)
        , m_holdTime(holdTime)
    {
    }
    ~OrvaneOnScreen() { stop(); }

    // The temporary folder the program folder ("prog") and the trees go in;
    // path(QString()) is the folder itself.
    QString path(const QString &rel) const { return m_dir.filePath(rel); }
    qint64 pid() const { return m_orvane.processId(); }
    QProcess &process() { return m_orvane; }

    // Copies the built program folder to `to`, the program runnable by its owner.
    static bool copyProgram(const QString &to)
    {
        const QString built = SuitePaths::programs(QStringLiteral("/orvane"));
        return copyFiles(built, to) && copyFiles(built + QStringLiteral("/img"), to + QStringLiteral("/img"))
            && QFile::setPermissions(to + QStringLiteral("/orvane"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Settings of two panels, on these folders, and this hold time.
    static QByteArray twoPanels(int holdTime, const QString &left, const QString &right)
    {
        return QStringLiteral("[General]\nTwoPanels = 1\nHoldTime = %1\n"
                              "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
            .arg(holdTime)
            .arg(left, right)
            .toUtf8();
    }

    // Copies the built program folder to "prog" with these settings (Selvant.cfg).
    bool install(const QByteArray &settings)
    {
        const QString prog = path(QStringLiteral("prog"));
        return copyProgram(prog) && TestFile::write(prog + QStringLiteral("/Selvant.cfg"), settings);
    }

    // Starts the installed orvane; asUser: setpriv's arguments that change the
    // user it runs as (none: this one). True once the process runs.
    bool launch(const QStringList &asUser = {})
    {
        QProcessEnvironment env = m_screen.environment();
        env.remove(QStringLiteral("EZX_KEYFEED"));
        const QString program = path(QStringLiteral("prog/orvane"));
        // A process that changed its user is not dumpable, so the leak
        // checker of a sanitizer build cannot stop its threads at exit.
        if (!asUser.isEmpty() && env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        m_orvane.setProcessEnvironment(env);
        m_orvane.setWorkingDirectory(m_dir.path());
        m_orvane.setProcessChannelMode(QProcess::ForwardedChannels);
        if (asUser.isEmpty())
            m_orvane.start(program, {});
        else
            m_orvane.start(QStringLiteral("setpriv"), asUser + QStringList{program});
        return m_orvane.waitForStarted();
    }

    // Installs orvane with these settings and starts it; true once its window shows.
    bool start(const QByteArray &settings) { return install(settings) && launch() && showing(1); }

    void stop()
    {
        if (m_orvane.state() == QProcess::Running) {
            m_orvane.kill();
            m_orvane.waitForFinished();
        }
    }

    // Waits (tries times 25 ms at the most) until the program shows this many
    // windows (the main window and the dialogs over it). Without a window
    // manager nobody hands the X focus on when a window comes or goes, so it
    // is given to the topmost one here.
    bool showing(int count, int tries = 200)
    {
        for (int i = 0; i < tries && m_orvane.state() == QProcess::Running; ++i) {
            const QStringList shown = m_screen.windowsOf(m_orvane.processId());
            if (shown.size() == count) {
                if (m_main.isEmpty())
                    m_main = shown.first();
                QString top = m_main;
                for (const QString &id : shown) {
                    if (id != m_main)
                        top = id;
                }
                m_screen.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), top});
                return true;
            }
            QTest::qWait(25);
        }
        return false;
    }

    void key(const QString &name) { m_screen.key(name); }

    void hold(const QString &name) { m_screen.key(name, m_holdTime * 2); }

    void type(const QString &text)
    {
        m_screen.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        QTest::qWait(60);
    }

private:
    static bool copyFiles(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        const QDir src(from);
        for (const QString &name : src.entryList(QDir::Files)) {
            if (name != QLatin1String("Selvant.cfg") && !QFile::copy(src.filePath(name), to + QLatin1Char('/') + name))
                return false;
        }
        return true;
    }

    const VirtualDisplay &m_screen;
    int m_holdTime;
    QTemporaryDir m_dir;
    QProcess m_orvane;
    QString m_main;
};
