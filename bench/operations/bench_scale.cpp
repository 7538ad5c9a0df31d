// Copy, move and delete at scale, as the keys run them (the question answered
// with the select key), beside cp -r, mv and rm -rf in the same run: trees of 10,000,
// 100,000 and 1,000,000 small files, 20,000 files of 1-8 KiB and a tree 400
// levels deep, on the work folder's disk and on a tmpfs (/dev/shm). Each run
// is a process of its own, so that its time and its peak resident memory
// (getrusage of the child) are its own; orvane's time is the command's, from
// the answer to its end, without the start of Qt. The memory bound of a copy is
// 1.5 x the program's idle resident memory + 16 MiB, and so of a move across file
// systems (here from the tmpfs to the disk).
// Usage: bench_scale [work-folder] [largest tree, default 1000000]

#include "KeyedCommands.h"
#include "ZCopyMove.h"
#include "ZDeletion.h"
#include "ZPanelState.h"
#include "ZUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Measure
{
    double seconds = -1;
    double peakMib = -1;
    double idleMib = -1; // orvane only: before the command
};

double statusMib(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

// The child: one command through the keys' classes, its time and the idle
// memory before it on standard output.
int child(const QString &command, const QString &path, const QString &destination, const QString &prog)
{
    zUtils = new ZUtils(prog + "/orvane");
    zUtils->LoadSettings(prog + "/Selvant.cfg");
    const PanelPair panels(path, destination);
    QuietPanel panel;
    Answerer answers;
    const double idle = statusMib("VmRSS:");
    if (command == QLatin1String("copy"))
        ZCopyMove(panels.source, panels.target, panel).copy();
    else if (command == QLatin1String("move"))
        ZCopyMove(panels.source, panels.target, panel).move();
    else
        ZDeletion(panels.source, panel).removeSelected(true);
    const double seconds = answers.answered.isValid() ? answers.answered.nsecsElapsed() / 1e9 : -1;
    const bool arrived = QFileInfo::exists(destination + '/' + QFileInfo(path).fileName());
    const bool done = command == QLatin1String("copy") ? arrived
        : command == QLatin1String("move")             ? arrived && !QFileInfo::exists(path)
                                                       : !QFileInfo::exists(path);
    std::printf("%.4f %.2f\n", done && !answers.failed ? seconds : -1.0, idle);
    delete zUtils;
    return 0;
}

// Runs argv to its end; its wall time (unless it gives its own on standard
// output, as orvane's child does) and its peak memory.
Measure measured(const QStringList &args, bool ownFigures)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    QElapsedTimer t;
    t.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        QList<QByteArray> bytes;
        for (const QString &a : args)
            bytes << QFile::encodeName(a);
        QList<char *> argv;
        for (QByteArray &b : bytes)
            argv << b.data();
        argv << nullptr;
        ::execvp(argv.first(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray text;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, int(n));
    ::close(out[0]);
    int status = 0;
    struct rusage usage;
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    Measure m;
    m.seconds = t.nsecsElapsed() / 1e9;
    m.peakMib = usage.ru_maxrss / 1024.0;
    if (ownFigures) {
        const QList<QByteArray> figures = text.trimmed().split(' ');
        m.seconds = figures.value(0).toDouble();
        m.idleMib = figures.value(1).toDouble();
    }
    return m;
}

bool writeFile(const QByteArray &path, int size, char fill)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray bytes(size, fill);
    const bool ok = ::write(fd, bytes.constData(), size_t(size)) == size;
    ::close(fd);
    return ok;
}

// files files (empty, 1-8 KiB with kib) in folders of 1,000.
bool makeTree(const QString &top, int files, bool kib)
{
    const QByteArray base = QFile::encodeName(top);
    for (int i = 0; i < files; ++i) {
        const QByteArray folder = base + "/d" + QByteArray::number(i / 1000);
        if (i % 1000 == 0 && !QDir().mkpath(QFile::decodeName(folder)))
            return false;
        const int size = kib ? (i % 8 + 1) * 1024 : 0;
        if (!writeFile(folder + "/f" + QByteArray::number(i) + ".txt", size, char('a' + i % 26)))
            return false;
    }
    return true;
}

// A folder in a folder, levels deep, two small files in each.
bool makeDeep(const QString &top, int levels)
{
    QByteArray at = QFile::encodeName(top);
    if (!QDir().mkpath(top))
        return false;
    for (int level = 0; level < levels; ++level) {
        if (!writeFile(at + "/a.txt", 600, 'a') || !writeFile(at + "/b.txt", 1500, 'b'))
            return false;
        at += "/d";
        if (::mkdir(at.constData(), 0755) != 0)
            return false;
    }
    return true;
}

bool fresh(const QString &folder)
{
    return QProcess::execute("rm", {"-rf", folder}) == 0 && QDir().mkpath(folder);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() || v.first() < 0 ? -1 : v.at(v.size() / 2);
}

struct Pair
{
    Measure ours;
    Measure theirs;
};

// runs alternate runs of each; medians of time and memory. prepare makes the
// source and empties the destination before each run, untimed; on a disk what
// is left to write back is synced before each run.
Pair takingTurns(int runs, const std::function<bool()> &prepare, const QStringList &ours, const QStringList &theirs,
                 bool disk)
{
    QList<double> os, op, oi, ts, tp;
    for (int r = 0; r < runs; ++r) {
        for (int side = 0; side < 2; ++side) {
            Measure m;
            if (prepare()) {
                if (disk)
                    ::sync();
                m = measured(side == 0 ? ours : theirs, side == 0);
            }
            (side == 0 ? os : ts) << m.seconds;
            (side == 0 ? op : tp) << m.peakMib;
            if (side == 0)
                oi << m.idleMib;
        }
    }
    std::printf("  runs (s): orvane");
    for (double s : os)
        std::printf(" %.3f", s);
    std::printf(" | reference");
    for (double s : ts)
        std::printf(" %.3f", s);
    std::printf("\n");
    Pair p;
    p.ours = {median(os), median(op), median(oi)};
    p.theirs = {median(ts), median(tp), -1};
    return p;
}

int figures = 0;

void report(const QString &what, const Pair &p, const char *tool, const char *timeTarget, bool memoryBound)
{
    if (p.ours.seconds < 0 || p.theirs.seconds < 0) {
        std::printf("%-46s failed\n", qPrintable(what));
        return;
    }
    ++figures;
    std::printf("%-46s orvane %8.3f s %7.1f MiB | %-6s %8.3f s %7.1f MiB | time ratio %.2f (target %s)\n",
                qPrintable(what), p.ours.seconds, p.ours.peakMib, tool, p.theirs.seconds, p.theirs.peakMib,
                p.ours.seconds / p.theirs.seconds, timeTarget);
    std::printf("BENCH|%s|%.4f|s|%s|%.4f|%s\n", qPrintable(what), p.ours.seconds, tool, p.theirs.seconds, timeTarget);
    if (!memoryBound) {
        std::printf("BENCH|%s, peak RSS|%.1f|MiB|%s|%.1f|-\n", qPrintable(what), p.ours.peakMib, tool, p.theirs.peakMib);
        return;
    }
    // The bound, as a ratio to the reference's peak so that one line holds both.
    const double bound = 1.5 * p.ours.idleMib + 16;
    std::printf("%-46s peak %.1f MiB, idle %.1f MiB, bound 1.5 x idle + 16 = %.1f MiB: %s\n", "", p.ours.peakMib,
                p.ours.idleMib, bound, p.ours.peakMib <= bound ? "within" : "OVER");
    std::printf("BENCH|%s, peak RSS|%.1f|MiB|%s|%.1f|<=%.2f\n", qPrintable(what), p.ours.peakMib, tool, p.theirs.peakMib,
                bound / p.theirs.peakMib);
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QFile::decodeName(argv[3]), QFile::decodeName(argv[4]),
                     QFile::decodeName(argv[5]));

    const QString self = QCoreApplication::applicationFilePath();
    const int largest = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
    QTemporaryDir disk(argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1]) + "/bench_scale-XXXXXX" : QString());
    QTemporaryDir shm(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_scale-XXXXXX") : QString());
    if (!disk.isValid() || !shm.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    const QString prog = disk.path() + "/prog";
    QDir().mkpath(prog);
    std::printf("work folders %s (disk) and %s (tmpfs); runs take turns\n", qPrintable(disk.path()),
                qPrintable(shm.path()));

    struct Place
    {
        const char *name;
        QString root;
        bool disk;
    };
    const Place places[] = {{"disk", disk.path(), true}, {"tmpfs", shm.path(), false}};

    // Trees of many files: copy, then delete, at each size.
    for (const int files : {10000, 100000, 1000000}) {
        if (files > largest)
            break;
        const int runs = files >= 1000000 ? 1 : files >= 100000 ? 3 : 5;
        const QString src = shm.path() + "/src";
        const QString tree = src + "/tree";
        const QString out = shm.path() + "/out";
        std::printf("making %d files ...\n", files);
        fflush(stdout);
        if (!fresh(src) || !makeTree(tree, files, false)) {
            std::fprintf(stderr, "cannot write the tree\n");
            return 1;
        }
        const QString n = QLocale(QLocale::English).toString(files);
        report(QStringLiteral("copy %1 files, tmpfs").arg(n),
               takingTurns(runs, [&] { return fresh(out); }, {self, "--child", "copy", tree, out, prog},
                           {"cp", "-r", tree, out + "/tree"}, false),
               "cp -r", "<=1.0", true);
        // The delete takes the tree away: a copy made beforehand, untimed, is deleted.
        const QString victim = out + "/tree";
        auto copyToDelete = [&] { return fresh(out) && QProcess::execute("cp", {"-r", tree, victim}) == 0; };
        report(QStringLiteral("delete %1 files, tmpfs").arg(n),
               takingTurns(runs, copyToDelete, {self, "--child", "delete", victim, out, prog}, {"rm", "-rf", victim},
                           false),
               "rm -rf", "<=1.0", false);
        // Across file systems a move copies and then deletes: from the tmpfs to the disk.
        const QString landing = disk.path() + "/out";
        auto copyToMove = [&] { return fresh(landing) && copyToDelete(); };
        report(QStringLiteral("move %1 files, tmpfs to disk").arg(n),
               takingTurns(runs, copyToMove, {self, "--child", "move", victim, landing, prog},
                           {"mv", victim, landing + "/tree"}, true),
               "mv", "<=1.0", true);
        fresh(landing);
        QDir(src).removeRecursively();
        QDir(out).removeRecursively();
    }

    for (const Place &place : places) {
        const QString src = place.root + "/src";
        const QString out = place.root + "/out";
        if (!fresh(src) || !makeTree(src + "/small", 20000, true) || !makeDeep(src + "/deep", 400)) {
            std::fprintf(stderr, "cannot write the sources on %s\n", place.name);
            return 1;
        }
        report(QStringLiteral("copy 20,000 files of 1-8 KiB, %1").arg(place.name),
               takingTurns(5, [&] { return fresh(out); }, {self, "--child", "copy", src + "/small", out, prog},
                           {"cp", "-r", src + "/small", out + "/small"}, place.disk),
               "cp -r", "<=1.0", false);
        report(QStringLiteral("copy a tree 400 levels deep, %1").arg(place.name),
               takingTurns(5, [&] { return fresh(out); }, {self, "--child", "copy", src + "/deep", out, prog},
                           {"cp", "-r", src + "/deep", out + "/deep"}, place.disk),
               "cp -r", "<=1.0", false);
        QDir(src).removeRecursively();
        QDir(out).removeRecursively();
    }
    return figures > 0 ? 0 : 1;
}
