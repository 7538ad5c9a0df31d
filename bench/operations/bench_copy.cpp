// Copy throughput of the copy run (with its progress box, as the user sees it)
// beside cp and cp -r, measured in the same run on the same file system: the
// median of rounds in which the two take turns.
// Usage: bench_copy [work-folder]   (default: a temporary folder)

#include "TakingTurns.h"
#include "ZCopyRun.h"
#include "ZOperationScreen.h"
#include "ZUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// The labels passed to report() in main spell out these sizes by hand (256 MiB, 50 folders, 50 x
// 100 = 5000 files), so a change here needs the same change there.
constexpr qint64 BigSize = 256LL << 20;
constexpr int TreeFolders = 50;
constexpr int FilesPerFolder = 100;
// Odd, so that the median is a run that took place: the fifth of nine sorted times.
constexpr int Rounds = 9;

bool makeBigFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, '\0');
    for (qint64 done = 0; done < BigSize; done += block.size()) {
        // One byte in every 4096 takes the block's number, as i is a multiple of 256 and drops out
        // of the char: block 3 holds 3 at 0, 4096, 8192 and so on. The 256 blocks thus all differ.
        for (int i = 0; i < block.size(); i += 4096)
            block[i] = char(done / block.size() + i);
        if (f.write(block) != block.size())
            return false;
    }
    return true;
}

// Gives the bytes written, which report() turns into MiB/s, or -1 when a file cannot be opened.
// Sizes cycle from 512 to 4096 bytes: 226,304 bytes a folder, 11,315,200 in all.
qint64 makeTree(const QString &top)
{
    qint64 bytes = 0;
    for (int d = 0; d < TreeFolders; ++d) {
        const QString folder = QStringLiteral("%1/dir%2").arg(top).arg(d);
        QDir().mkpath(folder);
        for (int i = 0; i < FilesPerFolder; ++i) {
            QFile f(QStringLiteral("%1/file%2.txt").arg(folder).arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return -1;
            const QByteArray data((i % 8 + 1) * 512, char('a' + i % 26));
            f.write(data);
            bytes += data.size();
        }
    }
    return bytes;
}

// The medians of ours and of theirs over rounds that take turns, each from an
// empty destination.
std::pair<double, double> medianSeconds(const QString &dest, const std::function<bool()> &ours,
                                        const std::function<bool()> &theirs)
{
    // All rounds run inside this constructor. The first finds no destination yet, which
    // removeRecursively() counts as success.
    const TakingTurns rounds(Rounds, [&dest] { return QDir(dest).removeRecursively() && QDir().mkpath(dest); },
                             ours, theirs);
    std::printf("  rounds (s):");
    for (int r = 0; r < Rounds; ++r)
        std::printf(" %.3f/%.3f", rounds.ours().at(r), rounds.theirs().at(r));
    std::printf("  (orvane/reference)\n");
    return {rounds.oursMedian(), rounds.theirsMedian()};
}

// False unless the run went through and its only source, index 0, was copied completely; the round
// then counts as -1 s. Setting up the screen and the run is part of the time, as starting the
// process is for cp.
bool copyRun(const QString &source, const QString &dest)
{
    ZOperationScreen screen(nullptr);
    ZCopyRun run(screen, {source}, dest);
    run.setTitle(QStringLiteral("Copying..."));
    run.setCopyToText(QStringLiteral("from: %1\nto: %2"));
    return run.run() == ZCopyRun::Ran && run.outcome(0) == ZCopyRun::Complete;
}

bool cp(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("cp"), args) == 0;
}

void report(const char *what, qint64 bytes, double ours, double theirs, const char *tool, double target)
{
    // Above 1 orvane is the faster: 2.0 s against 1.8 s for cp gives 0.90. Both copy the same
    // bytes, so the MiB/s figures stand in this same ratio.
    const double ratio = theirs / ours;
    std::printf("%-28s copyFiles %8.3f s (%7.1f MiB/s)   %-6s %8.3f s (%7.1f MiB/s)   ratio %.2f (target >= %.2f)\n",
                what, ours, bytes / ours / (1 << 20), tool, theirs, bytes / theirs / (1 << 20), ratio, target);
    std::printf("BENCH|copy of %s|%.1f|MiB/s|%s|%.1f|>=%.2f\n", what, bytes / ours / (1 << 20), tool,
                bytes / theirs / (1 << 20), target);
}

}

int main(int argc, char **argv)
{
    // Has to precede QApplication, which picks its platform when constructed. A platform already
    // set is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir temp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/bench_copy-XXXXXX" : QString());
    if (!temp.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    const QString work = temp.path();
    // The screen shows the progress box, as the settings ask by default.
    ZUtils utils(work + "/prog/orvane");
    zUtils = &utils;
    zUtils->ProgressBar = 1;
    const QString big = work + "/big.bin";
    const QString tree = work + "/tree";
    if (!makeBigFile(big)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(big));
        return 1;
    }
    const qint64 treeBytes = makeTree(tree);

    const QString out = work + "/out";
    const auto [bigOurs, bigCp] = medianSeconds(out, [&] { return copyRun(big, out); },
                                                [&] { return cp({big, out + "/big.bin"}); });
    // The target is named in full and does not exist yet, as out was just emptied; in an existing
    // out/tree, cp -r would nest a second tree.
    const auto [treeOurs, treeCp] = medianSeconds(out, [&] { return copyRun(tree, out); },
                                                  [&] { return cp({"-r", tree, out + "/tree"}); });
    // One failed round of the nine makes a median negative. This must come before report(), which
    // divides by the times.
    if (bigOurs < 0 || bigCp < 0 || treeOurs < 0 || treeCp < 0) {
        std::fprintf(stderr, "a copy failed\n");
        return 1;
    }
    std::printf("work folder %s, median of %d rounds\n", qPrintable(work), Rounds);
    report("one 256 MiB file", BigSize, bigOurs, bigCp, "cp", 0.9);
    report("5000 small files, 50 folders", treeBytes, treeOurs, treeCp, "cp -r", 0.75);
    // utils is a local of main, so the global pointer is cleared before it goes.
    zUtils = nullptr;
    return 0;
}
