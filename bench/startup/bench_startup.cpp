// Time from starting a program to its first painted frame (reported by
// ZFrameProbe), for orvane in its program folder and for a minimal Qt 6 window (a label),
// both started the same way on the same platform, alternately.
// Usage: bench_startup [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double Target = 1.5;

// Milliseconds to the first frame, or a negative number when none came.
double firstFrameMs(const QString &program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EZX_FIRST_FRAME"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    double ms = -1;
    QByteArray seen;
    while (ms < 0 && timer.elapsed() < 10000 && p.waitForReadyRead(10000)) {
        seen += p.readAllStandardError();
        if (seen.contains("EZX_FIRST_FRAME\n"))
            ms = timer.nsecsElapsed() / 1e6;
    }
    p.kill();
    p.waitForFinished();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString orvane = QStringLiteral(ORVANE_BINARY);
    const QString minimal = QStringLiteral(MINIMAL_WINDOW_BINARY);

    // One unmeasured start each, so both find the libraries in the page cache.
    firstFrameMs(orvane);
    firstFrameMs(minimal);
    std::vector<double> ours, reference;
    for (int i = 0; i < rounds; ++i) {
        const double a = firstFrameMs(orvane);
        const double b = firstFrameMs(minimal);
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
    return 0;
}
