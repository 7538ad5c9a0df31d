#pragma once

#include <QByteArray>

#include <sys/socket.h>
#include <sys/un.h>

// The address of a local socket at a path of any length. An address holds
// about 100 bytes, less than a deep temporary folder gives; a longer path is
// reached through its folder, held open while the address lives, as
// "/proc/self/fd/<n>/<name>", which bind() and connect() follow to the folder.
class ZSocketAddress
{
public:
    explicit ZSocketAddress(const QByteArray &path);
    ~ZSocketAddress();
    ZSocketAddress(const ZSocketAddress &) = delete;
    ZSocketAddress &operator=(const ZSocketAddress &) = delete;

    // False for an empty path, a missing folder or a name too long by itself.
    bool isValid() const { return m_valid; }
    const sockaddr *address() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    socklen_t size() const { return socklen_t(sizeof m_address); }

private:
    bool fill(const QByteArray &name);

    sockaddr_un m_address = {};
    int m_folder = -1;
    bool m_valid = false;
};
