/*
 * Makes a throwaway system account and runs test code under it in forked children. The constructor
 * leaves m_uid at -1 unless every step worked, and the destructor deletes the account by the name
 * kept in m_name. start() forks a child that gives up root before its work, and finish() collects
 * the result. The static socket functions are meant to run inside such work.
 */
#include "SecondAccount.h"

#include "ZSocketAddress.h"

#include <QCoreApplication>
#include <QProcess>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

SecondAccount::SecondAccount()
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("needs root to add a second account (useradd)");
        return;
    }
    m_name = QStringLiteral("ezxadv%1").arg(::getpid());
    const QStringList add{QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                          QStringLiteral("/usr/sbin/nologin"), QStringLiteral("--user-group"), m_name};
    // Tests running side by side may hold the lock of the account files a moment.
    int status = -1;
    // -2 means that useradd could not be started at all, which waiting does not mend; other
    // failures are tried again, 20 tries in all with 100 ms after each.
    for (int attempt = 0; attempt < 20 && status != 0 && status != -2; ++attempt) {
        status = QProcess::execute(QStringLiteral("useradd"), add);
        if (status != 0)
            ::usleep(100 * 1000);
    }
    if (status != 0) {
        m_why = QStringLiteral("useradd could not add an account");
        m_name.clear();
        return;
    }
    const passwd *entry = ::getpwnam(m_name.toLatin1().constData());
    if (!entry) {
        // m_name stays set here, so the destructor still removes the account.
        m_why = QStringLiteral("the new account cannot be looked up");
        return;
    }
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
}

SecondAccount::~SecondAccount()
{
    for (int attempt = 0; attempt < 20 && !m_name.isEmpty(); ++attempt) {
        if (QProcess::execute(QStringLiteral("userdel"), {m_name}) == 0 || !::getpwnam(m_name.toLatin1().constData()))
            break;
        ::usleep(100 * 1000);
    }
}

pid_t SecondAccount::start(const std::function<int()> &work) const
{
    // The child leaves only through _exit(), so the exit handlers and static destructors of the
    // test program do not run a second time in it.
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // The user id goes last, because without root the other two calls would be refused. An id of
    // -1 means "leave unchanged", so isReady() has to hold before start() is called.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(m_gid, m_gid, m_gid) != 0 || ::setresuid(m_uid, m_uid, m_uid) != 0)
        ::_exit(126);
    ::_exit(work());
}

int SecondAccount::finish(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SecondAccount::listenAt(const QByteArray &path)
{
    const ZSocketAddress address(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || !address.isValid())
        return -1;
    ::umask(0);
    // bind() creates the socket file with the cleared umask, which is what lets other users
    // connect.
    if (::bind(fd, address.address(), address.size()) != 0 || ::listen(fd, 16) != 0)
        return -1;
    return fd;
}

void SecondAccount::relay(int listener, int out, int ms)
{
    pollfd p = {listener, POLLIN, 0};
    while (::poll(&p, 1, ms) > 0) {
        const int peer = ::accept(listener, nullptr, nullptr);
        if (peer < 0)
            continue;
        // Written before anything is read, so that a silent peer shows too: "ab" from one peer and
        // nothing from the next gives "+ab+".
        if (::write(out, "+", 1) != 1)
            break;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(peer, buffer, sizeof buffer)) > 0) {
            if (::write(out, buffer, size_t(n)) != n)
                break;
        }
        ::close(peer);
    }
}

int SecondAccount::sendTo(const QByteArray &path, const QByteArray &bytes)
{
    const ZSocketAddress address(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || !address.isValid() || ::connect(fd, address.address(), address.size()) != 0)
        return 1;
    const bool all = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return all ? 0 : 1;
}
