// Runs a program on its own virtual X server (Xvfb) the size of the handset's
// screen, plays a scripted key sequence into it through its keypad socket
// (ZKeyFeed, EZX_KEYFEED) and saves screenshots of the screen as PNG files.
//
// Usage: screenshot STEP... -- PROGRAM [ARGUMENT...]
//   key:NAME    one key press, NAME as Qt writes keys: Down, Return, F10, Esc, 5, *
//               (keys go out 250 ms apart, to whichever window has the keypad)
//   hold:NAME   the key held down for HoldMs (a long press), then released
//   gap:MS      from here on, keys go out MS milliseconds apart
//   wait:MS     let the program run MS milliseconds
//   shot:FILE   save the screen to FILE (PNG)
//   check:NAME  check the texts of every window the program shows (ZTextCheck)
//               and print each fault, headed by NAME, on standard error
// The program starts in the current folder; the tool waits for it to connect and
// show its first window, and ends it (SIGTERM) after the last step. The exit
// status is 0 when every step ran and no check found a fault.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int SettleMs = 400;
constexpr int CheckTimeoutMs = 30000;
constexpr int CheckSettleMs = 150;
// Longer than the file manager's HoldTime (1000 ms by default).
constexpr int HoldMs = 1500;

// Starts Xvfb on a display it picks itself; returns the display name, or an
// empty one on failure.
QByteArray startXvfb(pid_t *pid)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    *pid = ::fork();
    if (*pid == 0) {
        ::close(fds[0]);
        const QByteArray fd = QByteArray::number(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-noreset", "-screen", "0", "240x320x24", "-nolisten", "tcp",
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    QByteArray number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.isEmpty() ? QByteArray() : ':' + number;
}

bool fail(const char *what)
{
    std::fprintf(stderr, "screenshot: %s\n", what);
    return false;
}

// Reads the keypad's answer lines up to the end of a check's answer; returns
// the number of faults, or -1 when the answer did not come.
int readCheck(QLocalSocket *keypad, const QString &name)
{
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < CheckTimeoutMs) {
        if (!keypad->canReadLine() && !keypad->waitForReadyRead(100)) {
            if (keypad->state() != QLocalSocket::ConnectedState)
                return -1;
            continue;
        }
        while (keypad->canReadLine()) {
            const QByteArray line = keypad->readLine().trimmed();
            if (line.startsWith("fault "))
                std::fprintf(stderr, "screenshot: %s: %s\n", qPrintable(name), line.constData() + 6);
            else if (line.startsWith("checked "))
                return line.mid(8).toInt();
            else if (line.startsWith("none"))
                return -1;
        }
    }
    return -1;
}

bool runSteps(const QStringList &steps, QLocalSocket *keypad, QProcess *program, int *faults)
{
    int keyGapMs = 250;
    for (const QString &step : steps) {
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (program->state() != QProcess::Running)
            return fail("the program ended before the script did");
        if (what == QLatin1String("key") || what == QLatin1String("hold")) {
            const QKeySequence seq = QKeySequence::fromString(arg);
            if (seq.isEmpty())
                return fail("unknown key name");
            const int key = seq[0].key();
            const QByteArray held = what == QLatin1String("hold") ? ':' + QByteArray::number(HoldMs) : QByteArray();
            // No waiting for the answer: a key that runs a dialog (or a copy) is
            // answered only when that ends, and the next keys go to the dialog.
            keypad->write(QByteArray::number(key, 16) + held + '\n');
            keypad->flush();
            QThread::msleep(keyGapMs);
            keypad->waitForReadyRead(0);
            while (keypad->canReadLine()) {
                if (keypad->readLine().startsWith("none"))
                    std::fprintf(stderr, "screenshot: no window took a key\n");
            }
        } else if (what == QLatin1String("gap")) {
            keyGapMs = arg.toInt();
        } else if (what == QLatin1String("check")) {
            QThread::msleep(CheckSettleMs); // a window just opened settles
            keypad->write("check\n");
            keypad->flush();
            const int found = readCheck(keypad, arg);
            if (found < 0) {
                std::fprintf(stderr, "screenshot: %s: ", qPrintable(arg));
                return fail("the program did not answer the check");
            }
            *faults += found;
        } else if (what == QLatin1String("wait")) {
            QThread::msleep(arg.toULong());
        } else if (what == QLatin1String("shot")) {
            QThread::msleep(SettleMs);
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            if (screen.isNull() || !screen.save(arg, "PNG"))
                return fail("cannot save the screenshot");
            std::printf("%s\n", qPrintable(arg));
        } else {
            return fail("unknown step (key:, hold:, gap:, wait:, shot: or check:)");
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int split = 1;
    while (split < argc && qstrcmp(argv[split], "--") != 0)
        ++split;
    if (split + 1 >= argc) {
        std::fprintf(stderr, "usage: screenshot STEP... -- PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    pid_t xvfb = -1;
    const QByteArray display = startXvfb(&xvfb);
    if (display.isEmpty()) {
        std::fprintf(stderr, "screenshot: cannot start Xvfb\n");
        return 1;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    int ok = 1;
    {
        QGuiApplication app(argc, argv);
        QStringList steps;
        for (int i = 1; i < split; ++i)
            steps << QString::fromLocal8Bit(argv[i]);
        QStringList args;
        for (int i = split + 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);

        QTemporaryDir dir;
        QLocalServer server;
        const QString socket = dir.filePath(QStringLiteral("keypad"));
        // QLocalServer takes only a path that fits a socket address; below a
        // deep TMPDIR the folder is reached through a descriptor of it instead.
        const int folder = size_t(QFile::encodeName(socket).size()) < sizeof(sockaddr_un::sun_path)
            ? -1
            : ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        server.listen(folder < 0 ? socket : QStringLiteral("/proc/self/fd/%1/keypad").arg(folder));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EZX_KEYFEED"), socket);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QString::fromLocal8Bit(argv[split + 1]), args);
        if (!program.waitForStarted()) {
            fail("cannot start the program");
        } else if (!server.waitForNewConnection(15000)) {
            fail("the program did not open its keypad socket");
        } else {
            QLocalSocket *keypad = server.nextPendingConnection();
            QThread::msleep(2 * SettleMs); // the first window comes up
            int faults = 0;
            ok = runSteps(steps, keypad, &program, &faults) && faults == 0 ? 0 : 1;
            if (faults > 0)
                std::fprintf(stderr, "screenshot: %d faults\n", faults);
        }
        program.terminate();
        if (!program.waitForFinished(5000)) {
            program.kill();
            program.waitForFinished();
        }
    }
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    return ok;
}
