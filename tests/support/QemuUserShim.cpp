// Preloaded into the tests of a cross build that run under qemu-user. Qt's
// QProcess asks the kernel whether it has pidfds (waitid with P_PIDFD) and
// then clones with CLONE_PIDFD; qemu-user passes the question to the host's
// kernel, which says yes, but cannot clone so, and every start fails. Here
// the question is answered no, so QProcess forks as on an older kernel.
#include <sys/syscall.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>

namespace {
constexpr long pPidfd = 3; // waitid's P_PIDFD
using Syscall = long (*)(long, ...);
}

extern "C" long syscall(long number, ...) noexcept
{
    // The arguments are passed on word for word, as the caller laid them out.
    long a[7];
    va_list args;
    va_start(args, number);
    for (long &word : a)
        word = va_arg(args, long);
    va_end(args);
    if (number == SYS_waitid && a[0] == pPidfd) {
        errno = EINVAL;
        return -1;
    }
    static const auto next = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
    return next(number, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
}

// The build machine's programs a test starts do not inherit it; the 32-bit
// ones get it again from qemu-user (QEMU_SET_ENV).
__attribute__((constructor)) static void forgetPreload()
{
    unsetenv("LD_PRELOAD");
}
