// Listing benchmark of the file panel: FileBrowser::setDir on folders of 10,000
// and 100,000 regular files beside `ls -l` on the same folders in the same run
// (warm cache), the peak memory growth per entry at 100,000 and 1,000,000
// entries, the cursor and page keys in the 100,000- and 1,000,000-row lists,
// and the real orvane to its first painted frame beside nnn to its first drawn
// row in a terminal, with the peak resident memory of both, on the same folders.
//
// Usage: bench_panel [--quick] [work-folder]   (default: /dev/shm when there is
// one, as the folders of a million entries are best kept in memory); --quick
// measures only the first frames beside nnn and End in 100,000 rows.

#include "FileBrowser.h"
#include "SuitePaths.h"
#include "ZRunningDialogs.h"
#include "ZUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/select.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Lines starting with BENCH carry fields split by "|": name, value, unit, reference, reference
// value, target. With a reference, the target is a ratio to it: 60 ms beside 50 ms is 1.2 and just
// meets <=1.2. Where the reference is "-", the target is a limit in the unit of the value.
QTextStream out(stdout);
// Odd, so that median() returns a run that was really measured: the third of five sorted times.
constexpr int Runs = 5;

// Names are not padded: n = 100 gives file_0.dat to file_99.dat. The nnn measurements search the
// terminal output for these names, so a change here must be carried over to the strings in
// nnnStart, nnnKey and their callers.
void makeFiles(const QString &dir, int n)
{
    QDir().mkpath(dir);
    const QByteArray base = QFile::encodeName(dir) + "/";
    for (int i = 0; i < n; ++i) {
        const QByteArray name = base + "file_" + QByteArray::number(i) + ".dat";
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            // Sizes cycle from 0 to 9 bytes: file_27 gets 7 bytes, file_30 none. Writing zero
            // bytes returns 0, so the empty files raise no warning.
            if (::write(fd, "0123456789", size_t(i % 10)) < 0)
                qWarning("write failed");
            ::close(fd);
        }
    }
}

// Takes a copy, so sorting leaves the caller's times in the order they were measured. With an even
// count the upper of the two middle values is returned (2000 values: index 1000). The vector must
// not be empty.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Time from starting the process to its exit, so ls pays for its own start-up as well as for the
// listing.
double lsTime(const QString &dir)
{
    QVector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QProcess ls;
        // The output is thrown away, so neither a pipe nor a terminal slows ls down.
        ls.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), dir});
        // Without -1 the wait would end after Qt's default of 30 seconds and a slow listing would
        // be recorded too short.
        ls.waitForFinished(-1);
        times << t.nsecsElapsed() / 1e6;
    }
    return median(times);
}

double listTime(FileBrowser &panel, const QString &dir)
{
    QVector<double> times;
    for (int i = 0; i < Runs; ++i) {
        // Leaving for the root folder first makes the timed setDir a real change of folder in each
        // run; this step is outside the clock.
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
    // The line reads like "VmHWM:   2048 kB": cutting six characters and trimming leaves "2048
    // kB", the first word is the number, and times 1024 it gives 2097152 bytes. Without the file
    // or the line the result is -1, which main tests for before it prints a figure.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Writing 5 to clear_refs makes the kernel lower the recorded peak to the present resident size.
// Without it the peak would still contain whatever the process used earlier, and growth below that
// old mark would not show.
bool resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A status field of a process in KiB.
double statusKib(qint64 pid, const QByteArray &field)
{
    // field is matched from the start of the line and must include its colon, as in "VmHWM:". The
    // process has to be alive: once it has been killed its memory lines are gone and the result is
    // -1.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// A negative ms means that no frame or row was seen; againstNnn tests it before it uses either
// value.
struct Start
{
    double ms = -1;
    double peakMib = -1;
};

// nnn in a 80 x 24 terminal: time until the first listed name is drawn.
Start nnnStart(const QString &dir, const QString &home)
{
    struct winsize size = {24, 80, 0, 0};
    int master = -1;
    QElapsedTimer t;
    // The clock starts before the fork, so the time covers fork, exec and nnn's own start-up, just
    // as orvaneStart counts the creation of its process.
    t.start();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        return {};
    // In the child: setenv here changes the child's environment alone, and HOME leads nnn to the
    // bench's folder instead of the user's.
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        setenv("HOME", QFile::encodeName(home).constData(), 1);
        const QByteArray d = QFile::encodeName(dir);
        // execlp returns only when it fails, for example when nnn is not installed. _exit then
        // leaves without flushing the output buffers copied from the parent, which would print
        // text twice. The parent's read fails, ms stays -1 and againstNnn reports that no row
        // came.
        execlp("nnn", "nnn", d.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    Start result;
    // Output is collected over several reads, as a name may be cut in two between them.
    QByteArray seen;
    char buf[65536];
    while (t.elapsed() < 60000) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, n);
        if (seen.contains("file_")) {
            result.ms = t.nsecsElapsed() / 1e6;
            // Has to be read before the kill below, while the process still has its memory.
            result.peakMib = statusKib(pid, "VmHWM:") / 1024;
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    return result;
}

// nnn in a 80 x 24 terminal on dir: once its first row is drawn, the time from
// keys to the first output holding expected (ms, -1 when it never shows).
double nnnKey(const QString &dir, const QString &home, const QByteArray &keys, const QByteArray &expected)
{
    struct winsize size = {24, 80, 0, 0};
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        return -1;
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        setenv("HOME", QFile::encodeName(home).constData(), 1);
        const QByteArray d = QFile::encodeName(dir);
        execlp("nnn", "nnn", d.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    double ms = -1;
    QByteArray seen;
    char buf[65536];
    QElapsedTimer t;
    t.start();
    // Splits the loop into two phases: until the first row shows, nnn is starting; after the keys
    // are sent, the output is searched for expected.
    bool sent = false;
    while (t.elapsed() < 60000) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, n);
        if (!sent && seen.contains("file_")) {
            QThread::msleep(200); // its first screen is whole
            // select with a zero timeout polls without waiting, so this ends as soon as nothing is
            // pending; a plain read would block there.
            while (true) { // what it drew meanwhile
                fd_set in;
                FD_ZERO(&in);
                FD_SET(master, &in);
                struct timeval none = {0, 0};
                if (::select(master + 1, &in, nullptr, nullptr, &none) <= 0 || ::read(master, buf, sizeof buf) <= 0)
                    break;
            }
            // The first screen is forgotten so that a name already on it cannot pass for the
            // answer to the keys. The clock restarts too, which keeps start-up and the 200 ms
            // pause out of the result.
            seen.clear();
            t.restart();
            // If the terminal does not take all the keys, the wait is given up and the result
            // stays -1.
            if (::write(master, keys.constData(), size_t(keys.size())) != keys.size())
                break;
            sent = true;
        } else if (sent && seen.contains(expected)) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    return ms;
}

// A key pressed and released on the panel, with the repaint the user sees, until
// done() holds (ms). held: the key stays down past the hold time first.
double panelKey(FileBrowser &panel, int key, int holdMs, const std::function<bool()> &done)
{
    // sendEvent calls the panel directly and returns when it has handled the key, so neither
    // window focus nor the event queue plays a part.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&panel, &press);
    if (holdMs > 0) {
        // An event loop instead of a sleep, so that timers in this thread can fire while the key
        // is down, among them one that detects a long press.
        QEventLoop held;
        QTimer::singleShot(holdMs, &held, &QEventLoop::quit);
        held.exec();
    }
    // Started after the press and the hold, so the time the key was kept down is not part of the
    // result.
    QElapsedTimer t;
    t.start();
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&panel, &release);
    // done() is asked before events are processed, so a key that took effect at once costs no
    // extra turn. The loop also runs the callers' timers. It gives up after 10 seconds, and the
    // result is then 10,000 ms or more.
    while (!done() && t.elapsed() < 10000)
        QApplication::processEvents();
    // repaint() draws before it returns, where update() would only queue the drawing and leave it
    // out of the time.
    panel.viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

// The real orvane, one panel on dir: time to its first painted frame.
Start orvaneStart(const QString &program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes orvane write a line to its error output at the first painted frame; the loop below
    // waits for that line. The rest of the environment is this process's own, including the
    // QT_QPA_PLATFORM that main has set.
    env.insert(QStringLiteral("EZX_FIRST_FRAME"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    // waitForReadyRead watches the current read channel only; left on standard output, it would
    // not wake for the line on the error output.
    p.setReadChannel(QProcess::StandardError);
    Start result;
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray seen;
    // The wait also fails when the program exits or stays silent for 60 seconds; ms is then still
    // -1.
    while (t.elapsed() < 60000 && p.waitForReadyRead(60000)) {
        seen += p.readAllStandardError();
        // The newline belongs to the pattern, so a half-received line does not match. Earlier
        // output is kept in seen, which lets a line split over two reads match once it is whole.
        if (seen.contains("EZX_FIRST_FRAME\n")) {
            result.ms = t.nsecsElapsed() / 1e6;
            result.peakMib = statusKib(p.processId(), "VmHWM:") / 1024;
            break;
        }
    }
    // Killed only after statusKib has read the peak. Waiting for the end reaps the process, so it
    // does not run on beside the next measurement.
    p.kill();
    p.waitForFinished();
    return result;
}

// A program folder of orvane showing dir in one panel (the other panel's
// folder is empty).
QString orvaneFor(const QString &where, const QString &dir)
{
    QDir().mkpath(where + QStringLiteral("/empty"));
    // QFile::copy refuses to overwrite, so a copy left from an earlier call has to go first.
    QFile::remove(where + QStringLiteral("/orvane"));
    QFile::copy(SuitePaths::programs(QStringLiteral("/orvane/orvane")), where + QStringLiteral("/orvane"));
    QProcess::execute(QStringLiteral("cp"),
                      {QStringLiteral("-r"), QFileInfo(SuitePaths::programs(QStringLiteral("/orvane/orvane"))).path() + QStringLiteral("/img"), where});
    // Both paths are filled in by one arg() call, which replaces the two markers in a single pass;
    // with chained calls a "%2" inside the first path would be taken for a marker.
    QFile cfg(where + QStringLiteral("/Selvant.cfg"));
    if (cfg.open(QIODevice::WriteOnly))
        cfg.write(QStringLiteral("[General]\nUseLastPath = 0\nTwoPanels = 0\n[Panel1]\nDefault = %1\n[Panel2]\nDefault = %2\n")
                      .arg(dir, where + QStringLiteral("/empty"))
                      .toUtf8());
    return where + QStringLiteral("/orvane");
}

// Both programs alternately on dir; prints first frame and peak memory against nnn.
void againstNnn(const QString &what, const QString &dir, const QString &work, double timeTarget, double memTarget)
{
    // The program folder is named after the listed folder (prog-100, prog-10k and so on), so that
    // each size keeps its own settings file.
    const QString program = orvaneFor(work + QStringLiteral("/prog-") + QFileInfo(dir).fileName(), dir);
    const QString home = work + QStringLiteral("/home");
    QDir().mkpath(home);
    // One start of each whose result is dropped, so that programs and folder are in the page cache
    // before the first measured run.
    nnnStart(dir, home);
    orvaneStart(program);
    QVector<double> ms, peak, nms, npeak;
    // The programs take turns, so a slow spell of the machine falls on both and disturbs the ratio
    // less than two separate series would.
    for (int i = 0; i < Runs; ++i) {
        const Start a = orvaneStart(program);
        const Start b = nnnStart(dir, home);
        // One failed start abandons the whole comparison; no BENCH line appears for this folder.
        if (a.ms < 0 || b.ms < 0) {
            out << what << ": no first " << (a.ms < 0 ? "frame from orvane" : "row from nnn") << Qt::endl;
            return;
        }
        ms << a.ms;
        peak << a.peakMib;
        nms << b.ms;
        npeak << b.peakMib;
    }
    const double m = median(ms), n = median(nms), p = median(peak), np = median(npeak);
    out << what << ", median of " << Runs << ": orvane first frame " << QString::number(m, 'f', 1) << " ms, nnn first row "
        << QString::number(n, 'f', 1) << " ms (ratio " << QString::number(m / n, 'f', 2) << ", target <= " << timeTarget
        << "); peak RSS orvane " << QString::number(p, 'f', 1) << " MiB, nnn " << QString::number(np, 'f', 1)
        << " MiB (ratio " << QString::number(p / np, 'f', 2) << ")" << Qt::endl;
    out << "BENCH|first frame, " << what << "|" << QString::number(m, 'f', 1) << "|ms|nnn first row|"
        << QString::number(n, 'f', 1) << "|<=" << timeTarget << Qt::endl;
    // A memTarget of 0 leaves out the BENCH line for memory; the human-readable line above shows
    // the peaks in either case.
    if (memTarget > 0)
        out << "BENCH|peak RSS, " << what << "|" << QString::number(p, 'f', 1) << "|MiB|nnn|" << QString::number(np, 'f', 1)
            << "|<=" << memTarget << Qt::endl;
}

// One key to the panel, with the repaint the user sees; mean and worst in ms.
void keyTimes(FileBrowser &panel, int key, int presses, const QString &what)
{
    // presses must be at least 1: the mean divides by it, and max_element on an empty list has
    // nothing to point to. Only presses are sent, without releases, as when a held key repeats.
    QVector<double> times;
    for (int i = 0; i < presses; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(&panel, &press);
        panel.viewport()->repaint();
        times << t.nsecsElapsed() / 1e6;
    }
    double sum = 0;
    for (double m : times)
        sum += m;
    const double worst = *std::max_element(times.begin(), times.end());
    out << what << ": mean " << QString::number(sum / presses, 'f', 3) << " ms, median "
        << QString::number(median(times), 'f', 3) << " ms, max " << QString::number(worst, 'f', 3)
        << " ms (target < 2 ms)" << Qt::endl;
    // The mean is what goes into the record; median and maximum appear in the readable line only.
    out << "BENCH|" << what << " (mean)|" << QString::number(sum / presses, 'f', 3) << "|ms|-|-|<2" << Qt::endl;
}

// The last of 100,000 rows in one key: End (Down held on the keypad) beside nnn's G.
void lastRow(FileBrowser &panel, const QString &large, const QString &home)
{
    panel.setDir(large);
    QVector<double> ends, nnnEnds;
    for (int i = 0; i < Runs; ++i) {
        // Back to the first row, so that End has to cross the whole list in each run.
        panel.setCurrentItem(0);
        ends << panelKey(panel, Qt::Key_End, 0, [&] { return panel.currentItem() == panel.count() - 1; });
        // Each run starts a fresh nnn, so it too begins at the top. file_99999 is the highest of
        // the names from file_0 to file_99999, by number as well as byte by byte.
        nnnEnds << nnnKey(large, home, "G", "file_99999");
    }
    out << "last of 100,000 rows in one key: orvane End " << QString::number(median(ends), 'f', 2) << " ms, nnn G "
        << QString::number(median(nnnEnds), 'f', 2) << " ms" << Qt::endl;
    out << "BENCH|last of 100,000 rows, one key|" << QString::number(median(ends), 'f', 2) << "|ms|nnn G|"
        << QString::number(median(nnnEnds), 'f', 2) << "|<=1.2" << Qt::endl;
}

// The time targets tighten with size: up to 1.2 times nnn's time for the two small folders, 0.8 at
// 100,000 and 0.5 at a million. withHuge must be false when main has not created the folder of a
// million files.
void firstFrames(const QString &few, const QString &small, const QString &large, const QString &huge,
                 const QString &work, bool withHuge)
{
    out << Qt::endl << "first frame of orvane and first row of nnn (80 x 24 terminal), warm cache" << Qt::endl;
    againstNnn(QStringLiteral("100 entries"), few, work, 1.2, 0);
    againstNnn(QStringLiteral("10,000 entries"), small, work, 1.2, 0);
    againstNnn(QStringLiteral("100,000 entries"), large, work, 0.8, 0);
    if (withHuge)
        againstNnn(QStringLiteral("1,000,000 entries"), huge, work, 0.5, 1.5);
}
}

int main(int argc, char **argv)
{
    // Has to come before QApplication, whose constructor picks the platform plugin. A platform set
    // by the user is kept. The programs started later inherit the value.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Read from the application and not from argv, as QApplication takes out the options meant for
    // Qt itself.
    QStringList args = app.arguments().mid(1);
    // removeAll returns how many it removed, so --quick may stand before or after the work folder,
    // and the first argument left over is the folder.
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    const QString base = !args.isEmpty()                        ? args.first()
                         : QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QString();
    // Deleted with everything in it when main returns, including the test files and the program
    // folders.
    QTemporaryDir tmp(base.isEmpty() ? QString() : base + QStringLiteral("/bench-XXXXXX"));
    // The global zUtils holds settings that the listing depends on, such as SecondLine and
    // ShowDate further down. It is set up before the panel is created and outlives it. Its paths
    // lie in the new temporary folder, away from the user's own settings.
    zUtils = new ZUtils(tmp.path() + QStringLiteral("/prog/orvane"));
    QDir().mkpath(tmp.path() + QStringLiteral("/prog"));
    zUtils->LoadSettings(tmp.path() + QStringLiteral("/prog/Selvant.cfg"));

    const QString few = tmp.path() + QStringLiteral("/100");
    const QString small = tmp.path() + QStringLiteral("/10k");
    const QString large = tmp.path() + QStringLiteral("/100k");
    const QString huge = tmp.path() + QStringLiteral("/1M");
    out << "creating 100, 10,000, 100,000 and 1,000,000 files in " << tmp.path() << " ..." << Qt::endl;
    makeFiles(few, 100);
    makeFiles(small, 10000);
    makeFiles(large, 100000);
    if (!quick)
        makeFiles(huge, 1000000);

    auto *panel = new FileBrowser(QStringLiteral("*"), false, QStringLiteral("%I%M"), nullptr, {}, 40);
    // The fixed size settles how many rows one repaint has to draw, so the key timings depend on
    // it.
    panel->resize(240, 280);
    panel->show();
    // Handles the events of the first show now, so that they do not fall into the first
    // measurement.
    QApplication::processEvents();
    const QString home = tmp.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    if (quick) {
        lastRow(*panel, large, home);
        firstFrames(few, small, large, huge, tmp.path(), false);
        delete panel;
        delete zUtils;
        zUtils = nullptr;
        return 0;
    }
    lsTime(large); // warm the cache

    // Memory first, while the heap holds no freed blocks of earlier listings.
    const bool peakKnown = resetPeakRss();
    const qint64 before = peakRss();
    panel->setDir(large);
    panel->currentItem();
    // The growth of the peak, not of the present size, so memory needed only during the listing
    // counts as well. 5,000,000 bytes would be printed as 50.0 per entry.
    const qint64 growth = peakRss() - before;
    if (peakKnown && before > 0)
        out << "BENCH|memory growth per entry listed|" << QString::number(double(growth) / 100000, 'f', 1)
            << "|bytes|-|-|<100" << Qt::endl;
    panel->setDir(QDir::rootPath());
    const qint64 beforeHuge = peakRss();
    panel->setDir(huge);
    panel->currentItem();
    panel->repaint();
    const qint64 growthHuge = peakRss() - beforeHuge;
    if (peakKnown && beforeHuge > 0)
        out << "BENCH|memory growth per entry listed, 1,000,000 entries|"
            << QString::number(double(growthHuge) / 1000000, 'f', 1) << "|bytes|-|-|<100" << Qt::endl;

    out << Qt::endl << "listing (median of " << Runs << " runs, warm cache)" << Qt::endl;
    // The widths 8, 10, 10, 7 and 22 are repeated in each row below and must be changed together
    // to keep the columns aligned.
    out << QStringLiteral("%1 %2 %3 %4 %5").arg("entries", 8).arg("setDir ms", 10).arg("ls -l ms", 10).arg("ratio", 7).arg("target", 22) << Qt::endl;
    const double t10 = listTime(*panel, small), l10 = lsTime(small);
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(10000, 8).arg(t10, 10, 'f', 1).arg(l10, 10, 'f', 1).arg(t10 / l10, 7, 'f', 2).arg("ratio <= 0.5", 22) << Qt::endl;
    out << "BENCH|listing of 10,000 entries|" << QString::number(t10, 'f', 1) << "|ms|ls -l|" << QString::number(l10, 'f', 1)
        << "|<=0.5" << Qt::endl;
    const double t100 = listTime(*panel, large), l100 = lsTime(large);
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(100000, 8).arg(t100, 10, 'f', 1).arg(l100, 10, 'f', 1).arg(t100 / l100, 7, 'f', 2).arg("setDir < 1000 ms", 22) << Qt::endl;
    out << "BENCH|listing of 100,000 entries|" << QString::number(t100, 'f', 1) << "|ms|-|-|<1000" << Qt::endl;
    // Switches on the line with size and date. listTime leaves and enters the folder again, so the
    // setting is in force for each timed listing. The time of ls is taken over from above, not
    // measured again.
    zUtils->SecondLine = 1;
    zUtils->ShowDate = 1;
    const double t100d = listTime(*panel, large);
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(100000, 8).arg(t100d, 10, 'f', 1).arg(l100, 10, 'f', 1).arg(t100d / l100, 7, 'f', 2).arg("(size and date line)", 22) << Qt::endl;
    // Back to the plain rows, or the cursor and page timings below would be taken with the second
    // line on.
    zUtils->SecondLine = 0;
    zUtils->ShowDate = 0;

    out << Qt::endl << "memory: peak resident growth listing 100,000 entries: ";
    if (peakKnown && before > 0)
        out << growth << " bytes = " << QString::number(double(growth) / 100000, 'f', 1) << " bytes per entry (target < 100)" << Qt::endl;
    else
        out << "unknown (no /proc/self/clear_refs)" << Qt::endl;

    // Cursor: one Down key to the list, alone and with the repaint the user sees.
    panel->setDir(large);
    // Starts in the middle, so that all the Down keys below have rows left to move to.
    panel->setCurrentItem(50000);
    panel->repaint();
    constexpr int Moves = 2000;
    // The first pass times the key alone, the second adds the repaint; the difference between them
    // is the cost of drawing.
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
    // A check that the keys arrived: with one row for each key it reads 54000, which is 50000 plus
    // two passes of 2000.
    out << "cursor now on row " << panel->currentItem() << Qt::endl;

    panel->setDir(huge);
    // Half a million rows on either side keep the cursor away from both ends. The panel is 280
    // pixels high, so with rows of at least one pixel 500 pages cover at most 140,000 rows.
    panel->setCurrentItem(500000);
    panel->repaint();
    keyTimes(*panel, Qt::Key_Down, 2000, QStringLiteral("cursor one row down, 1,000,000 rows"));
    keyTimes(*panel, Qt::Key_PageDown, 500, QStringLiteral("page down, 1,000,000 rows"));
    keyTimes(*panel, Qt::Key_PageUp, 500, QStringLiteral("page up, 1,000,000 rows"));
    lastRow(*panel, large, home);

    // Up one folder (C, a key with a long press, short here) beside nnn's h, and
    // key to screen for a plain key (Down) and for a long press (C held: history).
    const QString inner = small + QStringLiteral("/inner");
    // Adds an entry to the folder of 10,000 files, so it must come after the listing of that
    // folder has been timed.
    QDir().mkpath(inner);
    makeFiles(inner, 10);
    QVector<double> ups, nnnUps, downs, longs;
    for (int i = 0; i < Runs; ++i) {
        panel->setDir(inner);
        // currentDir is compared as text, so it must be spelled just like small, without a
        // trailing slash.
        ups << panelKey(*panel, Qt::Key_F3, 0, [&] { return panel->currentDir == small; });
        // inner holds file_0 to file_9 only, so file_10 can show up only once nnn has drawn the
        // folder above.
        nnnUps << nnnKey(inner, home, "h", "file_10");
        downs << panelKey(*panel, Qt::Key_Down, 0, [] { return true; });
        bool shown = false;
        // If the history box runs its own event loop, sendEvent in panelKey does not return until
        // the box is closed. The timer fires inside that loop, notes that the box was shown and
        // sends it Escape.
        QTimer close;
        QObject::connect(&close, &QTimer::timeout, [&] {
            if (QWidget *top = ZRunningDialogs::top()) {
                shown = true;
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(top, &esc);
            }
        });
        // An interval of 0 fires whenever the event loop has nothing else to do. It must be
        // started before panelKey, which does not return until its wait is over.
        close.start(0);
        // 50 ms beyond HoldTime, so that the press counts as long. The time runs from the release
        // and includes closing the box and the repaint after it.
        longs << panelKey(*panel, Qt::Key_F3, zUtils->HoldTime + 50, [&] { return shown; });
    }
    // The median of ups is printed twice: as the time to go up one folder and as key to screen for
    // a short press.
    out << "up one folder (C): orvane " << QString::number(median(ups), 'f', 2) << " ms, nnn h "
        << QString::number(median(nnnUps), 'f', 2) << " ms; key to screen: plain key (Down) "
        << QString::number(median(downs), 'f', 2) << " ms, short press (C) " << QString::number(median(ups), 'f', 2)
        << " ms, long press (C held, release to the history box) " << QString::number(median(longs), 'f', 2) << " ms"
        << Qt::endl;
    out << "BENCH|up one folder (C, short press)|" << QString::number(median(ups), 'f', 2) << "|ms|nnn h|"
        << QString::number(median(nnnUps), 'f', 2) << "|<=1.2" << Qt::endl;
    out << "BENCH|key to screen, plain key (Down)|" << QString::number(median(downs), 'f', 2) << "|ms|-|-|<16" << Qt::endl;
    out << "BENCH|key to screen, long press (C held)|" << QString::number(median(longs), 'f', 2) << "|ms|-|-|<50"
        << Qt::endl;
    panel->setDir(QDir::rootPath());

    firstFrames(few, small, large, huge, tmp.path(), true);

    // The panel goes before zUtils, the reverse of the order in which they were made.
    delete panel;
    delete zUtils;
    zUtils = nullptr;
    // The targets are only printed, so a missed one does not change the exit status.
    return 0;
}
