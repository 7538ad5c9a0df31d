// Copies and moves as the keys run them (ZCopyMove: the question answered with
// the select key, the progress box up), beside cp -r and mv measured in the
// same run on the same file systems. Each figure is the median of several
// runs, every run starting from a fresh source and an empty destination; the
// runs of orvane and of the reference take turns.
// Usage: bench_copymove [work-folder]   (default: a temporary folder)

#include "KeyedCommands.h"
#include "TakingTurns.h"
#include "ZCopyMove.h"
#include "ZPanelState.h"
#include "ZUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int Runs = 5;

bool writeFile(const QString &path, qint64 size, char fill)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(int(size), fill)) == size;
}

// 1,000 folders, one in the other, two small files in each.
bool makeDeepTree(const QString &top)
{
    QString at = top;
    QDir().mkpath(at);
    for (int level = 0; level < 1000; ++level) {
        if (!writeFile(at + "/a.txt", 600, 'a') || !writeFile(at + "/b.txt", 1500, 'b'))
            return false;
        at += "/d";
        if (!QDir().mkdir(at))
            return false;
    }
    return true;
}

// 20,000 files of 1 to 8 KiB in 100 folders.
bool makeSmallFiles(const QString &top, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("%1/dir%2").arg(top).arg(i / 200);
        if (i % 200 == 0 && !QDir().mkpath(folder))
            return false;
        if (!writeFile(QStringLiteral("%1/file%2.txt").arg(folder).arg(i), (i % 8 + 1) * 1024, char('a' + i % 26)))
            return false;
    }
    return true;
}

// A 1 GiB file whose blocks are given without writing them.
bool makeBigFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool ok = fd >= 0 && ::posix_fallocate(fd, 0, 1LL << 30) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A 2 GiB file holding 64 KiB of data at its start, middle and end: the rest
// is holes.
bool makeSparseFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const QByteArray data(64 << 10, 'd');
    const qint64 size = 2LL << 30;
    bool ok = fd >= 0;
    for (qint64 at : {qint64(0), size / 2, size - data.size()})
        ok = ok && ::pwrite(fd, data.constData(), size_t(data.size()), off_t(at)) == data.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// The small-file tree of files files, each with a second name in top/links.
bool makeLinkedTree(const QString &top, int files)
{
    if (!makeSmallFiles(top, files) || !QDir().mkpath(top + "/links"))
        return false;
    for (const QString &dir : QDir(top).entryList({"dir*"}, QDir::Dirs)) {
        for (const QString &name : QDir(top + '/' + dir).entryList(QDir::Files)) {
            const QByteArray from = QFile::encodeName(top + '/' + dir + '/' + name);
            if (::link(from.constData(), QFile::encodeName(top + "/links/" + dir + '-' + name).constData()) != 0)
                return false;
        }
    }
    return true;
}

// What the tree at path takes on the disk, in KiB, as du counts it.
QString diskUse(const QString &path)
{
    QProcess du;
    du.start("du", {"-sk", path});
    du.waitForFinished();
    return QString::fromLocal8Bit(du.readAllStandardOutput()).section('\t', 0, 0);
}

bool run(const QString &program, const QStringList &args)
{
    return QProcess::execute(program, args) == 0;
}

// The command on the entry at path, into the folder destination.
bool viaKeys(bool move, const QString &path, const QString &destination)
{
    const PanelPair panels(path, destination);
    QuietPanel panel;
    Answerer answers;
    ZCopyMove command(panels.source, panels.target, panel);
    move ? command.move() : command.copy();
    return !answers.failed && QFileInfo::exists(destination + QLatin1Char('/') + QFileInfo(path).fileName());
}

// Median seconds of ours and of theirs, over runs that take turns.
QPair<double, double> medians(const std::function<bool()> &prepare, const std::function<bool()> &ours,
                              const std::function<bool()> &theirs)
{
    const TakingTurns runs(Runs, prepare, ours, theirs);
    const auto line = [](const QList<double> &seconds) {
        QString text;
        for (double s : seconds)
            text += QString::asprintf(" %.4f", s);
        return text;
    };
    std::printf("  runs: orvane%s | reference%s\n", qPrintable(line(runs.ours())), qPrintable(line(runs.theirs())));
    return {runs.oursMedian(), runs.theirsMedian()};
}

bool fresh(const QString &folder)
{
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder);
}

int figures = 0;

void report(const char *what, const QPair<double, double> &times, const char *tool, const char *target)
{
    const double ours = times.first;
    const double theirs = times.second;
    if (ours < 0 || theirs < 0) {
        std::printf("%-44s failed\n", what);
        return;
    }
    ++figures;
    std::printf("%-44s orvane %9.4f s   %-6s %9.4f s   ratio %.2f (target %s)\n", what, ours, tool, theirs,
                ours / theirs, target);
    std::printf("BENCH|%s|%.4f|s|%s|%.4f|%s\n", what, ours, tool, theirs, target);
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir temp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/bench_copymove-XXXXXX" : QString());
    if (!temp.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    const QString work = temp.path();
    QDir().mkpath(work + "/prog");
    zUtils = new ZUtils(work + "/prog/orvane");
    zUtils->LoadSettings(work + "/prog/Selvant.cfg");
    const QString src = work + "/src";
    const QString out = work + "/out";
    std::printf("work folder %s, median of %d runs\n", qPrintable(work), Runs);

    // Copies: the source stays, the destination is emptied before each run.
    const QString deep = work + "/deep";
    const QString small = work + "/small";
    if (!makeDeepTree(deep) || !makeSmallFiles(small, 20000)) {
        std::fprintf(stderr, "cannot write the sources\n");
        return 1;
    }
    auto emptyOut = [&] { return fresh(out); };
    report("copy a folder 1,000 levels deep",
           medians(emptyOut, [&] { return viaKeys(false, deep, out); },
                   [&] { return run("cp", {"-r", deep, out + "/deep"}); }),
           "cp -r", "<=2");
    report("copy 20,000 files of 1-8 KiB",
           medians(emptyOut, [&] { return viaKeys(false, small, out); },
                   [&] { return run("cp", {"-r", small, out + "/small"}); }),
           "cp -r", "<=1.3");

    // A sparse file, and what each copy takes on the disk.
    const QString sparse = work + "/sparse.bin";
    if (makeSparseFile(sparse)) {
        report("copy a 2 GiB sparse file (192 KiB of data)",
               medians(emptyOut, [&] { return viaKeys(false, sparse, out); },
                       [&] { return run("cp", {"-a", sparse, out + "/sparse.bin"}); }),
               "cp -a", "<=2");
        fresh(out);
        viaKeys(false, sparse, out);
        const QString ours = diskUse(out + "/sparse.bin");
        fresh(out);
        run("cp", {"-a", sparse, out + "/sparse.bin"});
        std::printf("  on the disk: orvane %s KiB, cp -a %s KiB\n", qPrintable(ours), qPrintable(diskUse(out + "/sparse.bin")));
        QFile::remove(sparse);
    }

    // Moves within the disk's file system, a rename from the key to the result
    // (no box for so short a run): the source is made again each run.
    const QString big = src + "/big.bin";
    auto bigFile = [&] { return fresh(src) && fresh(out) && makeBigFile(big); };
    report("move one 1 GiB file, same file system",
           medians(bigFile, [&] { return viaKeys(true, big, out); }, [&] { return run("mv", {big, out + "/big.bin"}); }),
           "mv", "<=1.5");
    const QString tree = src + "/tree";
    auto treeOf = [&](int files) { return [&, files] { return fresh(src) && fresh(out) && makeSmallFiles(tree, files); }; };
    report("move a 20,000-file tree, same file system",
           medians(treeOf(20000), [&] { return viaKeys(true, tree, out); },
                   [&] { return run("mv", {tree, out + "/tree"}); }),
           "mv", "<=1.5");

    // A move from a tmpfs onto the disk: copy and delete.
    const QString ram = work + "/ram";
    QDir().mkpath(ram);
    if (::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(ram).constData(), "tmpfs", 0, "size=512m") == 0) {
        const QString ramTree = ram + "/tree";
        auto ramTreeOf = [&] { return fresh(ramTree) && fresh(out) && makeSmallFiles(ramTree, 5000); };
        report("move a 5,000-file tree, tmpfs to disk",
               medians(ramTreeOf, [&] { return viaKeys(true, ramTree, out); },
                       [&] { return run("mv", {ramTree, out + "/tree"}); }),
               "mv", "<=1.5");
        // Hard links kept across file systems: the move beside cp -a, which
        // keeps them too; then what each took on the disk.
        const QString linked = ram + "/linked";
        auto linkedTree = [&] { return fresh(linked) && fresh(out) && makeLinkedTree(linked, 2000); };
        report("move a hard-linked 2,000-file tree, tmpfs to disk",
               medians(linkedTree, [&] { return viaKeys(true, linked, out); },
                       [&] { return run("cp", {"-a", linked, out + "/linked"}); }),
               "cp -a", "<=2");
        linkedTree();
        viaKeys(true, linked, out);
        const QString ours = diskUse(out + "/linked");
        linkedTree();
        run("cp", {"-a", linked, out + "/linked"});
        std::printf("  on the disk: orvane %s KiB, cp -a %s KiB\n", qPrintable(ours), qPrintable(diskUse(out + "/linked")));
        ::umount2(QFile::encodeName(ram).constData(), MNT_DETACH);
    } else {
        std::printf("move across file systems: skipped (needs root to mount a tmpfs)\n");
    }
    delete zUtils;
    zUtils = nullptr;
    return figures > 0 ? 0 : 1;
}
