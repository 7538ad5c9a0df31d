#pragma once

// Runs the built vantor as a child process in a temporary folder: a recording
// pmtool first on its PATH, the recording player at hand, and its keypad on a
// local socket (EZX_KEYFEED), so the test presses real keys in its windows.

#include "QtSocketName.h"
#include "RecordingPmtool.h"
#include "SuitePaths.h"
#include "TestFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

class VantorRun
{
public:
    QTemporaryDir tmp;
    QProcess process;
    QString workingDir;  // default: the temporary folder
    QString recordMode = "copy";
    QList<int> leakedFds; // descriptors vantor inherits, to see them closed for the player
    std::function<void()> childSetup; // runs in the child right before vantor starts
    QProcessEnvironment extraEnv;     // set last, over everything else (a display, say)

    VantorRun()
    {
        QDir(tmp.path()).mkpath("bin");
        QDir(tmp.path()).mkpath("rec");
        QDir(tmp.path()).mkpath("home");
        m_pmtool.install();
        process.setProcessChannelMode(QProcess::MergedChannels);
    }

    ~VantorRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        // The recorder ends at end of file once vantor is gone; be sure anyway,
        // but only if that process id still is the recorder.
        const int pid = recorderPid();
        if (pid > 0 && QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget() == SuitePaths::built(QStringLiteral("recording_player")))
            ::kill(pid, SIGKILL);
    }

    QString path(const QString &rel) const { return tmp.filePath(rel); }
    QString home() const { return path("home/"); }

    // Starts vantor with args; "%REC" stands for the recording player, "%HOME"
    // for the player's home folder. With keys, the keypad socket is connected.
    bool start(QStringList args, bool keys = true)
    {
        args.replaceInStrings("%REC", SuitePaths::built(QStringLiteral("recording_player")));
        args.replaceInStrings("%HOME", home());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", path("bin") + ":" + env.value("PATH"));
        env.insert("RECORD_DIR", path("rec"));
        env.insert("RECORD_MODE", recordMode);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("home-of-vantor"));
        if (keys) {
            QLocalServer::removeServer(path("keys"));
            if (!m_server.listen(qtSocketName(path("keys"))))
                return false;
            env.insert("EZX_KEYFEED", path("keys"));
        }
        // vantor speaks English (the texts the tests compare) unless a test gives
        // it a configuration folder of its own.
        env.insert("XDG_CONFIG_HOME", path("config"));
        if (!extraEnv.contains("XDG_CONFIG_HOME")
            && !(QDir().mkpath(path("config/vantor"))
                 && TestFile::write(path("config/vantor/vantor.cfg"), "[General]\nLang = English.lng\n")))
            return false;
        for (const QString &name : extraEnv.keys())
            env.insert(name, extraEnv.value(name));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDir.isEmpty() ? tmp.path() : workingDir);
        const QList<int> leaked = leakedFds;
        const std::function<void()> setup = childSetup;
        process.setChildProcessModifier([leaked, setup] {
            for (int fd : leaked)
                dup2(2, fd);
            if (setup)
                setup();
        });
        process.start(SuitePaths::programs(QStringLiteral("/vantor/vantor")), args);
        if (!process.waitForStarted(5000))
            return false;
        if (!keys)
            return true;
        if (!m_server.waitForNewConnection(10000))
            return false;
        m_feed = m_server.nextPendingConnection();
        return m_feed != nullptr;
    }

    // Presses and releases key in the window named window once it has the keypad;
    // true when vantor reports the key handled.
    bool key(int qtKey, const char *window = "ZMainWidget")
    {
        m_feed->write(QByteArray::number(qtKey, 16) + ' ' + window + '\n');
        m_feed->flush();
        while (!m_feed->canReadLine()) {
            if (!m_feed->waitForReadyRead(10000))
                return false;
        }
        return m_feed->readLine().startsWith("ok ");
    }

    bool finished(int ms = 10000) { return process.waitForFinished(ms); }
    bool running() { return process.state() == QProcess::Running && !process.waitForFinished(0); }
    int exitCode() const { return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1; }

    bool recorded(const QString &name) const { return QFile::exists(path("rec/" + name)); }
    QByteArray record(const QString &name) const
    {
        QFile f(path("rec/" + name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool waitRecorderReady(int ms = 10000) const
    {
        for (QDeadlineTimer t(ms); !t.hasExpired(); QTest::qSleep(5)) {
            if (recorded("ready"))
                return true;
        }
        return false;
    }
    QStringList playerArgs() const
    {
        QByteArray all = record("args");
        all.chop(1);
        QStringList result;
        for (const QByteArray &a : all.split('\0'))
            result << QString::fromUtf8(a);
        return result;
    }
    int recorderPid() const { return record("pid").toInt(); }

    QStringList pmtoolLines() const { return m_pmtool.lines(); }

    QByteArray output() { return m_output += process.readAll(); }

private:
    QLocalServer m_server;
    RecordingPmtool m_pmtool{path("bin/pmtool"), path("pmtool.log")};
    QLocalSocket *m_feed = nullptr;
    QByteArray m_output;
};

// Whether pid has ended: gone from the process table, or an orphaned zombie
// that this process (a subreaper) has now reaped.
// The positions MPlayer answered to vantor's questions from offset on.
inline QList<double> answeredPositions(const QByteArray &output, qsizetype offset = 0)
{
    static const QRegularExpression answer("ANS_time_pos=([0-9.]+)");
    QList<double> result;
    auto it = answer.globalMatch(QString::fromLatin1(output.mid(offset)));
    while (it.hasNext())
        result << it.next().captured(1).toDouble();
    return result;
}

inline bool processGone(int pid, int *status = nullptr)
{
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) {
        if (status)
            *status = st;
        return true;
    }
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The children of pid (from /proc); only those that ended and were not reaped
// with zombiesOnly.
inline QList<int> childProcesses(qint64 pid, bool zombiesOnly = false)
{
    QList<int> children;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool isPid = false;
        const int p = e.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat("/proc/" + e + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid && (!zombiesOnly || fields.at(0) == "Z"))
            children << p;
    }
    return children;
}
