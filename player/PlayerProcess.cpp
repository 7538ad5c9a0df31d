#include "PlayerProcess.h"

#include "PlayerState.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
volatile sig_atomic_t playerReaped = 0;

void reapPlayer(int)
{
    const int savedErrno = errno;
    if (playerPid > 0 && !playerReaped) {
        int status;
        if (waitpid(playerPid, &status, WNOHANG) == playerPid)
            playerReaped = 1;
    }
    errno = savedErrno;
}

// Holds SIGCHLD back while playerPid is being set or used; returns the mask to
// restore afterwards.
sigset_t blockChildSignal()
{
    sigset_t chld, previous;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, &previous);
    return previous;
}

// The child's environment: the front-end's own with HOME replaced. Built before
// the fork, since the child may only make async-signal-safe calls.
QList<QByteArray> childEnvironment(const QByteArray &home)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "HOME=", 5) != 0)
            env.append(*e);
    }
    env.append("HOME=" + home);
    return env;
}

std::vector<char *> pointers(QList<QByteArray> &strings)
{
    std::vector<char *> result;
    for (QByteArray &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}
}

bool PlayerProcess::start(const QByteArray &path, const QList<QByteArray> &args, const QByteArray &home)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;

    QList<QByteArray> argStrings = args;
    QList<QByteArray> envStrings = childEnvironment(home);
    const std::vector<char *> argv = pointers(argStrings);
    const std::vector<char *> envp = pointers(envStrings);

    struct sigaction reaper = {};
    reaper.sa_handler = reapPlayer;
    reaper.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&reaper.sa_mask);
    sigaction(SIGCHLD, &reaper, nullptr);

    // SIGCHLD stays blocked in this thread until playerPid is set, so a child
    // that ends at once is still reaped.
    const sigset_t previous = blockChildSignal();

    const pid_t pid = fork();
    if (pid == 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        dup2(fds[0], 0);
        for (int fd = 3; fd <= 255; ++fd)
            close(fd);
        execve(path.constData(), argv.data(), envp.data());
        _exit(127);
    }

    playerReaped = 0;
    playerPid = pid;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // The mask only holds SIGCHLD back in this thread; Qt's other threads may
    // have taken it before playerPid was set, so look once more ourselves.
    reapPlayer(SIGCHLD);
    close(fds[0]);
    pipeFd = fds[1];
    signal(SIGPIPE, SIG_IGN);
    return true;
}

void PlayerProcess::kill()
{
    const sigset_t previous = blockChildSignal();
    if (playerPid > 0 && !playerReaped)
        ::kill(playerPid, SIGKILL);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}
