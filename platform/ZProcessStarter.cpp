#include "ZProcessStarter.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// argv for exec, built before any fork: the child may only call
// async-signal-safe functions, so nothing may be allocated there.
std::vector<char *> argvOf(const QList<QByteArray> &arguments)
{
    std::vector<char *> argv;
    argv.reserve(size_t(arguments.size()) + 1);
    for (const QByteArray &a : arguments)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    return argv;
}

pid_t waitFor(pid_t pid, int *status)
{
    pid_t done;
    do {
        done = ::waitpid(pid, status, 0);
    } while (done < 0 && errno == EINTR);
    return done;
}

// In a forked child: a clean signal state, /dev/null as input, then the program.
// Only async-signal-safe calls. Reports exec's errno on report (close-on-exec,
// so a successful exec reports nothing) and ends without running our code.
[[noreturn]] void execChild(const char *program, char *const argv[], int report)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in > 0) {
        ::dup2(in, STDIN_FILENO);
        ::close(in);
    }
    // Our descriptors (sockets, the display, open files) are not the program's.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(program, argv, environ);
    const int error = errno;
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

// Reads the report of execChild and closes it. The write end closes at the
// exec (or the child's end): end of file at once means the program was started.
bool readsEndOfFile(int report)
{
    int error = 0;
    ssize_t n;
    do {
        n = ::read(report, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(report);
    return n == 0;
}

}

bool ZProcessStarter::startDetached(const QByteArray &program, const QList<QByteArray> &arguments)
{
    if (program.isEmpty() || arguments.isEmpty())
        return false;
    std::vector<char *> argv = argvOf(arguments);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        ::close(report[0]);
        // Its own session, so the terminal's signals for us do not reach it.
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0)
            execChild(program.constData(), argv.data(), report[1]);
        _exit(child < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    const bool forked = waitFor(middle, &status) == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return readsEndOfFile(report[0]) && forked;
}

int ZProcessStarter::run(const QByteArray &program, const QList<QByteArray> &arguments)
{
    if (program.isEmpty() || arguments.isEmpty())
        return -1;
    std::vector<char *> argv = argvOf(arguments);
    // Not posix_spawn: where exec fails it may just end the child with 127
    // (POSIX allows it; glibc's report needs the child to share our memory,
    // which an emulated vfork does not), and 127 is a status a program may give.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(report[0]);
        execChild(program.constData(), argv.data(), report[1]);
    }
    ::close(report[1]);
    const bool started = readsEndOfFile(report[0]);
    int status = 0;
    if (waitFor(pid, &status) != pid || !started || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
