#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

// Another local user, the adversary of tests about what one user can do to
// another: an account made with useradd when the test runs as root, removed
// again at the end. Elsewhere isReady() is false and why() says so.
class SecondAccount
{
public:
    SecondAccount();
    ~SecondAccount();
    SecondAccount(const SecondAccount &) = delete;
    SecondAccount &operator=(const SecondAccount &) = delete;

    bool isReady() const { return m_uid != uid_t(-1); }
    QString why() const { return m_why; }
    uid_t uid() const { return m_uid; }

    // Runs work in a child process as this user (no supplementary groups); the
    // child ends with work's result. work may only make system calls.
    pid_t start(const std::function<int()> &work) const;
    // The child's exit status, or -1 when it did not end normally.
    static int finish(pid_t child);

    // Child-side pieces (system calls only). A socket listening at path, which
    // anyone may connect to; -1 on failure.
    static int listenAt(const QByteArray &path);
    // Accepts connections until none came for ms milliseconds, and writes to out
    // a "+" for each, then what it sent.
    static void relay(int listener, int out, int ms);
    // Connects to path and writes bytes; 0 when all of them were written.
    static int sendTo(const QByteArray &path, const QByteArray &bytes);

private:
    uid_t m_uid = uid_t(-1);
    gid_t m_gid = gid_t(-1);
    QString m_name;
    QString m_why;
};
