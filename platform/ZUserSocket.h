#pragma once

#include <QString>

#include <memory>

class ZLocalStream;

// Local sockets that only the user's own processes may use, as the X server and
// ssh-agent keep theirs: the socket lives in a folder that the user owns and that
// nobody else may enter, and each end checks who is at the other end
// (SO_PEERCRED) before it believes a byte.
class ZUserSocket
{
public:
    // $XDG_RUNTIME_DIR when it is such a folder, else "ezx-<uid>" in the
    // temporary folder, made with mode 0700 when missing. Empty when neither is
    // private: a folder of someone else's, or one others may enter, is refused,
    // never repaired.
    static QString privateFolder();
    static bool isPrivateFolder(const QString &path);

    // The file at path is a socket (not a link to one) owned by the user.
    static bool isOwnSocketFile(const QString &path);
    // The process at the other end of a connected local socket is the user's.
    static bool peerIsUs(int fd);

    // Connects to the listener at path when it is the user's own (the file and
    // the peer both). Null, having connected to nobody or hung up, otherwise.
    static std::unique_ptr<ZLocalStream> connectToOwn(const QString &path, int timeoutMs);
};
