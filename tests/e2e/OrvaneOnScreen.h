#pragma once

// The built orvane in a program folder of its own on a virtual X server with
// no window manager, driven by xdotool keys as a user would press them.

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
    ~OrvaneOnScreen()
    {
        if (m_orvane.state() == QProcess::Running) {
            m_orvane.kill();
            m_orvane.waitForFinished();
        }
    }

    QString path(const QString &rel) const { return m_dir.filePath(rel); }
    qint64 pid() const { return m_orvane.processId(); }

    // Copies the built program folder and starts orvane with these settings
    // (Selvant.cfg); true once its window shows.
    bool start(const QByteArray &settings)
    {
        const QString prog = path(QStringLiteral("prog"));
        const QString built = QStringLiteral(SUITE_PROGRAMS_DIR "/orvane");
        if (!copyFiles(built, prog) || !copyFiles(built + QStringLiteral("/img"), prog + QStringLiteral("/img")))
            return false;
        QFile::setPermissions(prog + QStringLiteral("/orvane"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!TestFile::write(prog + QStringLiteral("/Selvant.cfg"), settings))
            return false;
        QProcessEnvironment env = m_screen.environment();
        env.remove(QStringLiteral("EZX_KEYFEED"));
        m_orvane.setProcessEnvironment(env);
        m_orvane.setWorkingDirectory(m_dir.path());
        m_orvane.setProcessChannelMode(QProcess::ForwardedChannels);
        m_orvane.start(prog + QStringLiteral("/orvane"), {});
        return m_orvane.waitForStarted() && showing(1);
    }

    // Waits until the program shows this many windows (the main window and the
    // dialogs over it). Without a window manager nobody hands the X focus on
    // when a window comes or goes, so it is given to the topmost one here.
    bool showing(int count)
    {
        for (int i = 0; i < 200 && m_orvane.state() == QProcess::Running; ++i) {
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

    void key(const QString &name)
    {
        m_screen.xdotool({QStringLiteral("key"), name});
        QTest::qWait(60);
    }

    void hold(const QString &name)
    {
        m_screen.xdotool({QStringLiteral("keydown"), name});
        QTest::qWait(m_holdTime * 2);
        m_screen.xdotool({QStringLiteral("keyup"), name});
        QTest::qWait(60);
    }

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
