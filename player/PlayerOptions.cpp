/*
 * Turns the command line into options and those options into the player's argument vector. parse
 * fills the fields that playerArguments and offersMenu read, while makePlayerPathsAbsolute
 * rewrites the two paths through absolute.
 */
#include "PlayerOptions.h"

#include <cstdlib>

#include <unistd.h>

bool PlayerOptions::parse(int argc, char **argv)
{
    optind = 0; // a full restart of getopt, so the parse can run more than once
    int c;
    while ((c = getopt(argc, argv, "+fd:h:p:")) != -1) {
        switch (c) {
        case 'd':
            startFolder = optarg;
            break;
        case 'f':
            fastDecoding = true;
            break;
        case 'h':
            playerHome = optarg;
            break;
        case 'p':
            playerPath = optarg;
            break;
        default:
            return false;
        }
    }
    for (int i = optind; i < argc; ++i)
        playerArgs.append(argv[i]);
    return true;
}

QList<QByteArray> PlayerOptions::playerArguments(const QByteArray &chosenFile, const QList<QByteArray> &frontEnd,
                                                 double startAt) const
{
    QList<QByteArray> args{"mplayer", "-slave"};
    args += frontEnd;
    if (fastDecoding)
        args << "-lavdopts" << "fast=1:lowres=1:skiploopfilter=nonkey";
    // The time gets one decimal and a point whatever the locale, so 83.46 becomes "83.5"; 0 still
    // passes "-ss".
    if (startAt >= 0)
        args << "-ss" << QByteArray::number(startAt, 'f', 1);
    if (!chosenFile.isEmpty())
        args << chosenFile;
    return args + playerArgs;
}

bool PlayerOptions::offersMenu() const
{
    return playerArgs.contains("-menu");
}

void PlayerOptions::makePlayerPathsAbsolute()
{
    playerPath = absolute(playerPath);
    playerHome = absolute(playerHome);
}

QByteArray PlayerOptions::absolute(const QByteArray &path)
{
    if (path.startsWith('/'))
        return path;
    // With a null buffer the C library allocates the result itself, hence the free below once it
    // is copied.
    char *cwd = getcwd(nullptr, 0);
    if (!cwd)
        return path;
    QByteArray result(cwd);
    std::free(cwd);
    // In the root folder the working directory is already "/", and a second slash is avoided.
    if (!result.endsWith('/'))
        result += '/';
    return result + path;
}
