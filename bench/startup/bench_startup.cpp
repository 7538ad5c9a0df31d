// Start-up of orvane to its first painted frame (reported by ZFrameProbe):
// - orvane in its program folder beside a minimal Qt 6 window (a label), both
//   started the same way on the same platform, alternately;
// - orvane started from a current folder of 100,000 entries (its start folders
//   elsewhere) beside the same start from an empty current folder;
// - one-panel mode with 100,000 entries in the hidden panel's folder beside an
//   empty one;
// first frame and resident memory right after it, medians; then the wakeups per
// second of an idle orvane with a long name under its cursor.
// Usage: bench_startup [rounds] [work-folder]
#include "SuitePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double Target = 1.5;
constexpr double LargeFolderTarget = 1.2;
constexpr int Entries = 100000;

struct Start
{
    double ms = -1; // to the first frame; negative when none came
    double rssKib = -1;
};

// One status field of a process in KiB (VmRSS) or as a count (ctxt switches),
// summed over its threads when perThread.
qint64 statusField(qint64 pid, const QByteArray &field, bool perThread)
{
    const QString base = QStringLiteral("/proc/%1").arg(pid);
    QStringList files{base + QStringLiteral("/status")};
    if (perThread) {
        files.clear();
        for (const QString &task : QDir(base + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            files << base + QStringLiteral("/task/") + task + QStringLiteral("/status");
    }
    qint64 sum = 0;
    for (const QString &name : files) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith(field))
                sum += line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return sum;
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_FIRST_FRAME"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

bool waitForFirstFrame(QProcess &p, const QElapsedTimer &timer)
{
    QByteArray seen;
    while (timer.elapsed() < 20000 && p.waitForReadyRead(20000)) {
        seen += p.readAllStandardError();
        if (seen.contains("EZX_FIRST_FRAME\n"))
            return true;
    }
    return false;
}

Start start(const QString &program, const QString &cwd = QString(), const QProcessEnvironment &env = environment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setReadChannel(QProcess::StandardError);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    Start result;
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    if (waitForFirstFrame(p, timer)) {
        result.ms = timer.nsecsElapsed() / 1e6;
        result.rssKib = double(statusField(p.processId(), "VmRSS:", false));
    }
    p.kill();
    p.waitForFinished();
    return result;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void makeFiles(const QString &dir, int n)
{
    QDir().mkpath(dir);
    const QByteArray base = QFile::encodeName(dir) + "/";
    for (int i = 0; i < n; ++i) {
        const int fd = ::open((base + "file_" + QByteArray::number(i) + ".dat").constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

// A program folder of its own: the binary, its pictures and a settings file.
QString programFolder(const QString &where, const QString &name, const QByteArray &settings)
{
    const QString folder = where + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    const QString built = QFileInfo(SuitePaths::programs(QStringLiteral("/orvane/orvane"))).path();
    QFile::copy(SuitePaths::programs(QStringLiteral("/orvane/orvane")), folder + QStringLiteral("/orvane"));
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), built + QStringLiteral("/img"), folder});
    QFile cfg(folder + QStringLiteral("/Selvant.cfg"));
    if (cfg.open(QIODevice::WriteOnly))
        cfg.write(settings);
    return folder + QStringLiteral("/orvane");
}

QByteArray settings(int twoPanels, const QString &left, const QString &right)
{
    return QStringLiteral("[General]\nUseLastPath = 0\nTwoPanels = %1\n[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
        .arg(twoPanels)
        .arg(left, right)
        .toUtf8();
}

// Runs both starts alternately and prints the first frame and RSS side by side.
bool compare(int rounds, const char *what, const QString &program, const QString &cwd, const QString &refProgram,
             const QString &refCwd, const char *reference)
{
    start(program, cwd);
    start(refProgram, refCwd);
    std::vector<double> ms, rss, refMs, refRss;
    for (int i = 0; i < rounds; ++i) {
        const Start a = start(program, cwd);
        const Start b = start(refProgram, refCwd);
        if (a.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "no first frame (%s)\n", what);
            return false;
        }
        ms.push_back(a.ms);
        rss.push_back(a.rssKib / 1024);
        refMs.push_back(b.ms);
        refRss.push_back(b.rssKib / 1024);
    }
    const double m = median(ms), r = median(refMs), mr = median(rss), rr = median(refRss);
    std::printf("%s, median of %d: first frame %.1f ms (%s %.1f ms, ratio %.2f), RSS %.1f MiB (%.1f MiB, ratio %.2f); "
                "target <= %.1f each\n",
                what, rounds, m, reference, r, m / r, mr, rr, mr / rr, LargeFolderTarget);
    std::printf("BENCH|first frame, %s|%.1f|ms|%s|%.1f|<=%.1f\n", what, m, reference, r, LargeFolderTarget);
    std::printf("BENCH|RSS after start, %s|%.1f|MiB|%s|%.1f|<=%.1f\n", what, mr, reference, rr, LargeFolderTarget);
    return true;
}

qint64 contextSwitches(qint64 pid)
{
    return statusField(pid, "voluntary_ctxt_switches:", true) + statusField(pid, "nonvoluntary_ctxt_switches:", true);
}

// Wakeups (context switches of all threads) per second of an idle orvane whose
// cursor was moved onto a long name, in windows of span seconds until one is
// quiet or limit seconds have passed; restedAfter: when the quiet window began.
double idleWakeups(const QString &program, const QString &cwd, const QString &work, double span, double limit,
                   double &restedAfter)
{
    QLocalServer server;
    const QString socket = work + QStringLiteral("/keys");
    QLocalServer::removeServer(socket);
    if (!server.listen(socket))
        return -1;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("EZX_KEYFEED"), socket);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setReadChannel(QProcess::StandardError);
    p.setWorkingDirectory(cwd);
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    double rate = -1;
    restedAfter = -1;
    if (waitForFirstFrame(p, timer) && server.waitForNewConnection(5000)) {
        QLocalSocket *keys = server.nextPendingConnection();
        keys->write(QByteArray::number(Qt::Key_Down, 16) + "\n");
        keys->flush();
        keys->waitForReadyRead(5000);
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < limit * 1000) {
            const double from = idle.elapsed() / 1000.0;
            const qint64 before = contextSwitches(p.processId());
            QThread::msleep(ulong(span * 1000));
            rate = double(contextSwitches(p.processId()) - before) / span;
            if (rate <= 0.2) {
                restedAfter = from;
                break;
            }
        }
    }
    p.kill();
    p.waitForFinished();
    return rate;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/startup-XXXXXX") : QString());
    const QString orvane = SuitePaths::programs(QStringLiteral("/orvane/orvane"));
    const QString minimal = SuitePaths::built(QStringLiteral("startup_minimal_window"));

    // One unmeasured start each, so both find the libraries in the page cache.
    start(orvane);
    start(minimal);
    std::vector<double> ours, reference;
    for (int i = 0; i < rounds; ++i) {
        const double a = start(orvane).ms;
        const double b = start(minimal).ms;
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "no first frame from %s\n", qPrintable(a < 0 ? orvane : minimal));
            return 1;
        }
        ours.push_back(a);
        reference.push_back(b);
    }
    const double o = median(ours), r = median(reference);
    std::printf("start-up to the first frame, median of %d: orvane %.1f ms, minimal Qt window %.1f ms, ratio %.2f (target <= %.1f)\n",
                rounds, o, r, o / r, Target);
    std::printf("BENCH|start-up of orvane to its first frame|%.1f|ms|Qt 6 window with a label|%.1f|<=%.1f\n", o, r, Target);

    // Folders: a large and an empty one as current folders, small start folders.
    const QString work = tmp.path();
    const QString large = work + QStringLiteral("/large"), empty = work + QStringLiteral("/empty");
    const QString left = work + QStringLiteral("/left"), right = work + QStringLiteral("/right");
    std::printf("creating %d files in %s ...\n", Entries, qPrintable(large));
    makeFiles(large, Entries);
    for (const QString &d : {empty, left, right})
        QDir().mkpath(d);
    // The idle cursor goes one row down, onto a name too long for the row.
    QFile(left + QStringLiteral("/a name far too long to fit into one row of the panel, so it scrolls.txt"))
        .open(QIODevice::WriteOnly);

    const int largeRounds = std::max(5, rounds / 3);
    const QString twoPanels = programFolder(work, QStringLiteral("two"), settings(1, left, right));
    bool ok = compare(largeRounds, "100,000-entry current folder", twoPanels, large, twoPanels, empty,
                      "empty current folder");
    const QString oneLarge = programFolder(work, QStringLiteral("one-large"), settings(0, left, large));
    const QString oneEmpty = programFolder(work, QStringLiteral("one-empty"), settings(0, left, empty));
    ok = compare(largeRounds, "one panel, 100,000 entries in the hidden panel", oneLarge, empty, oneEmpty, empty,
                 "an empty hidden panel")
         && ok;

    const double span = 4, limit = 90;
    double rested = -1;
    const double wakeups = idleWakeups(twoPanels, empty, work, span, limit, rested);
    if (rested >= 0)
        std::printf("idle wakeups per second, long name under the cursor: %.1f over %.0f s, from %.0f s after the key "
                    "(target 0)\n", wakeups, span, rested);
    else
        std::printf("idle wakeups per second, long name under the cursor: still %.1f after %.0f s (target 0)\n",
                    wakeups, limit);
    std::printf("BENCH|idle wakeups, long name under the cursor|%.1f|per s|-|-|<=0.2\n", wakeups);
    return ok && wakeups >= 0 ? 0 : 1;
}
