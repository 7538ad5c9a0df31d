// Listing benchmark of the file panel: FileBrowser::setDir on folders of 10,000
// and 100,000 regular files beside `ls -l` on the same folders in the same run
// (warm cache), the peak memory growth per entry, and the time of moving the
// cursor one row in the 100,000-row list.
//
// Usage: bench_panel [work-folder]   (default: a temporary folder)

#include "FileBrowser.h"
#include "ZUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {
QTextStream out(stdout);
constexpr int Runs = 5;

void makeFiles(const QString &dir, int n)
{
    QDir().mkpath(dir);
    const QByteArray base = QFile::encodeName(dir) + "/";
    for (int i = 0; i < n; ++i) {
        const QByteArray name = base + "file_" + QByteArray::number(i) + ".dat";
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            if (::write(fd, "0123456789", size_t(i % 10)) < 0)
                qWarning("write failed");
            ::close(fd);
        }
    }
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double lsTime(const QString &dir)
{
    QVector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), dir});
        ls.waitForFinished(-1);
        times << t.nsecsElapsed() / 1e6;
    }
    return median(times);
}

double listTime(FileBrowser &panel, const QString &dir)
{
    QVector<double> times;
    for (int i = 0; i < Runs; ++i) {
        panel.setDir(QDir::rootPath());
        QElapsedTimer t;
        t.start();
        panel.setDir(dir);
        panel.currentItem(); // the view has taken the rows in
        times << t.nsecsElapsed() / 1e6;
    }
    return median(times);
}

// Peak resident memory since the last reset, in bytes.
qint64 peakRss()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

bool resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX") : QString());
    zUtils = new ZUtils(tmp.path() + QStringLiteral("/prog/orvane"));
    zUtils->LoadSettings(tmp.path() + QStringLiteral("/prog/Selvant.cfg"));

    const QString small = tmp.path() + QStringLiteral("/10k");
    const QString large = tmp.path() + QStringLiteral("/100k");
    out << "creating 10,000 and 100,000 files in " << tmp.path() << " ..." << Qt::endl;
    makeFiles(small, 10000);
    makeFiles(large, 100000);

    auto *panel = new FileBrowser(QStringLiteral("*"), false, QStringLiteral("%I%M"), nullptr, {}, 40);
    panel->resize(240, 280);
    panel->show();
    QApplication::processEvents();
    lsTime(large); // warm the cache

    // Memory first, while the heap holds no freed blocks of earlier listings.
    const bool peakKnown = resetPeakRss();
    const qint64 before = peakRss();
    panel->setDir(large);
    panel->currentItem();
    const qint64 growth = peakRss() - before;
    if (peakKnown && before > 0)
        out << "BENCH|memory growth per entry listed|" << QString::number(double(growth) / 100000, 'f', 1)
            << "|bytes|-|-|<300" << Qt::endl;

    out << Qt::endl << "listing (median of " << Runs << " runs, warm cache)" << Qt::endl;
    out << QStringLiteral("%1 %2 %3 %4 %5").arg("entries", 8).arg("setDir ms", 10).arg("ls -l ms", 10).arg("ratio", 7).arg("target", 22) << Qt::endl;
    const double t10 = listTime(*panel, small), l10 = lsTime(small);
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(10000, 8).arg(t10, 10, 'f', 1).arg(l10, 10, 'f', 1).arg(t10 / l10, 7, 'f', 2).arg("ratio <= 1.5", 22) << Qt::endl;
    out << "BENCH|listing of 10,000 entries|" << QString::number(t10, 'f', 1) << "|ms|ls -l|" << QString::number(l10, 'f', 1)
        << "|<=1.5" << Qt::endl;
    const double t100 = listTime(*panel, large), l100 = lsTime(large);
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(100000, 8).arg(t100, 10, 'f', 1).arg(l100, 10, 'f', 1).arg(t100 / l100, 7, 'f', 2).arg("setDir < 1000 ms", 22) << Qt::endl;
    out << "BENCH|listing of 100,000 entries|" << QString::number(t100, 'f', 1) << "|ms|-|-|<1000" << Qt::endl;
    zUtils->SecondLine = 1;
    zUtils->ShowDate = 1;
    const double t100d = listTime(*panel, large);
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(100000, 8).arg(t100d, 10, 'f', 1).arg(l100, 10, 'f', 1).arg(t100d / l100, 7, 'f', 2).arg("(size and date line)", 22) << Qt::endl;
    zUtils->SecondLine = 0;
    zUtils->ShowDate = 0;

    out << Qt::endl << "memory: peak resident growth listing 100,000 entries: ";
    if (peakKnown && before > 0)
        out << growth << " bytes = " << QString::number(double(growth) / 100000, 'f', 1) << " bytes per entry (target < 300)" << Qt::endl;
    else
        out << "unknown (no /proc/self/clear_refs)" << Qt::endl;

    // Cursor: one Down key to the list, alone and with the repaint the user sees.
    panel->setDir(large);
    panel->setCurrentItem(50000);
    panel->repaint();
    constexpr int Moves = 2000;
    for (const bool paint : {false, true}) {
        QVector<double> moves;
        for (int i = 0; i < Moves; ++i) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QElapsedTimer t;
            t.start();
            QApplication::sendEvent(panel, &down);
            if (paint)
                panel->viewport()->repaint();
            moves << t.nsecsElapsed() / 1e6;
        }
        double sum = 0;
        for (double m : moves)
            sum += m;
        out << "cursor one row down in the 100,000-row list (" << (paint ? "key, highlight, repaint" : "key, highlight")
            << "): mean " << QString::number(sum / Moves, 'f', 3) << " ms, median "
            << QString::number(median(moves), 'f', 3) << " ms, max "
            << QString::number(*std::max_element(moves.begin(), moves.end()), 'f', 3) << " ms (target < 2 ms)"
            << Qt::endl;
    }
    out << "cursor now on row " << panel->currentItem() << Qt::endl;

    delete panel;
    delete zUtils;
    zUtils = nullptr;
    return 0;
}
