// The file systems dialog on tables of 100 to 4,000 mount lines: the time to
// build it and show it, per mount line, which stays flat when the dialog is
// linear in its lines; the 1,000-line dialog beside `df -a` on the machine's
// own table in the same run.
//
// Usage: bench_fsdialog

#include "ZFSPropsDialog.h"
#include "ZUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
QTextStream out(stdout);

double dialogMs(const QString &table)
{
    QElapsedTimer timer;
    timer.start();
    {
        ZFSPropsDialog dialog(table);
        dialog.show();
        QApplication::processEvents();
    }
    return timer.nsecsElapsed() / 1e6;
}

double dfMs()
{
    QElapsedTimer timer;
    timer.start();
    QProcess df;
    df.start(QStringLiteral("df"), {QStringLiteral("-a")});
    df.waitForFinished();
    return timer.nsecsElapsed() / 1e6;
}

int mountLines()
{
    QFile mounts(QStringLiteral("/proc/mounts"));
    return mounts.open(QIODevice::ReadOnly) ? int(mounts.readAll().count('\n')) : 0;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
    zUtils->LoadSettings(dir.filePath(QStringLiteral("Selvant.cfg")));
    zUtils->LoadLang(dir.path() + QLatin1Char('/'));

    const double df = dfMs();
    const int own = std::max(1, mountLines());
    out << "df -a on this machine's " << own << " mount lines: " << df << " ms\n";
    double first = 0;
    for (const int lines : {100, 200, 400, 1000, 4000}) {
        const QString table = dir.filePath(QStringLiteral("mounts-%1").arg(lines));
        QFile file(table);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < lines; ++i)
            file.write("/dev/sdz" + QByteArray::number(i) + " /tmp ext4 rw,relatime 0 0\n");
        file.close();
        const double ms = dialogMs(table);
        const double perLine = ms / lines;
        if (first == 0)
            first = perLine;
        out << lines << " mount lines: " << ms << " ms, " << perLine << " ms a line (" << perLine / first
            << " times the first)\n";
        // Linear: a line costs about as much in a long table as in a short one.
        out << "BENCH|file systems dialog, a line at " << lines << " / at 100|" << perLine / first << "|x|-|-|<=2\n";
        if (lines == 1000)
            out << "BENCH|file systems dialog, 1,000 lines|" << ms << "|ms|df -a, this machine|" << df << "|<=1000\n";
    }
    out.flush();
    delete zUtils;
    return 0;
}
