/*
 * Builds a sockaddr_un from a path, directly if it fits and otherwise through a descriptor of its
 * folder. That descriptor must stay open while the address is used.
 */
#include "ZSocketAddress.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

ZSocketAddress::ZSocketAddress(const QByteArray &path)
{
    m_address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.contains('\0'))
        return;
    if (fill(path))
        return;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || slash == path.size() - 1)
        return;
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder >= 0)
        fill("/proc/self/fd/" + QByteArray::number(m_folder) + path.mid(slash));
}

ZSocketAddress::~ZSocketAddress()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

bool ZSocketAddress::fill(const QByteArray &name)
{
    // The terminating zero must fit too: of Linux's 108 bytes a name may take 107.
    if (size_t(name.size()) >= sizeof m_address.sun_path)
        return false;
    std::memcpy(m_address.sun_path, name.constData(), size_t(name.size()));
    m_valid = true;
    return true;
}
