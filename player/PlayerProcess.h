#pragma once

#include <QByteArray>
#include <QList>

// The player child: started once with a pipe on its standard input, never
// waited for by the front-end's logic, but reaped as soon as it ends so that no
// zombie stays behind while the front-end runs on.
class PlayerProcess
{
public:
    // Creates the pipe and forks. The child gets the pipe's read end as standard
    // input, descriptors 3 to 255 closed, HOME set to home, and runs path with
    // args (no PATH search); if that fails it ends with status 127. The parent
    // sets playerPid (-1 when fork failed) and pipeFd, and ignores SIGPIPE from
    // then on so that a write to a vanished player fails instead of ending the
    // front-end. False, with nothing started, when no pipe could be created.
    static bool start(const QByteArray &path, const QList<QByteArray> &args, const QByteArray &home);

    // SIGKILL to the player, unless there is none or it has already ended and
    // been reaped (its process id may belong to someone else by then).
    static void kill();
};
