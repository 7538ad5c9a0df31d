// Stands in for MPlayer: records how it was started into the folder named by
// RECORD_DIR, then behaves as RECORD_MODE asks:
//   copy (default)  copies standard input to "stdin" until end of file, then writes "eof";
//   exit            ends at once;
//   deaf            closes standard input and sleeps (a player that stopped reading).
// Files: args (argv, NUL-separated, argv[0] included), home, fds (open
// descriptors from 3 on), stdin-kind ("fifo" or "other"), cwd, pid, and last
// "ready".

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string dir;

void save(const char *name, const std::string &text)
{
    const std::string path = dir + "/" + name;
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}
}

int main(int argc, char **argv)
{
    const char *d = std::getenv("RECORD_DIR");
    if (!d)
        return 2;
    dir = d;
    const char *m = std::getenv("RECORD_MODE");
    const std::string mode = m ? m : "copy";

    std::string args;
    for (int i = 0; i < argc; ++i)
        args.append(argv[i]).push_back('\0');
    save("args", args);
    const char *home = std::getenv("HOME");
    save("home", home ? home : "(unset)");

    std::string fds;
    for (int fd = 3; fd < 1024; ++fd) {
        if (fcntl(fd, F_GETFD) != -1)
            fds += std::to_string(fd) + " ";
    }
    save("fds", fds);
    struct stat st;
    save("stdin-kind", fstat(0, &st) == 0 && S_ISFIFO(st.st_mode) ? "fifo" : "other");
    char cwd[PATH_MAX];
    save("cwd", getcwd(cwd, sizeof cwd) ? cwd : "");
    save("pid", std::to_string(getpid()));
    save("ready", "");

    if (mode == "exit")
        return 0;
    if (mode == "deaf") {
        close(0);
        sleep(60);
        save("woke", "");
        return 0;
    }
    const std::string in = dir + "/stdin";
    const int out = open(in.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buf[256];
    ssize_t n;
    while ((n = read(0, buf, sizeof buf)) > 0) {
        if (write(out, buf, n) != n)
            return 1;
    }
    close(out);
    save("eof", "");
    return 0;
}
