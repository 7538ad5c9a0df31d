#pragma once

#include <QByteArray>
#include <QList>

// The front-end's command line: vantor [-f] [-d DIR] [-h DIR] [-p PATH] [--] [player arguments]
class PlayerOptions
{
public:
    static constexpr const char *usage = "Usage: vantor [ -d DIR ] [ -- MPLAYER_OPTIONS]\n";

    QByteArray playerPath = "/mmc/mmca1/.Programs/MPlayer/bin/mplayer";
    QByteArray playerHome = "/mmc/mmca1/.Programs/MPlayer/etc/";
    QByteArray startFolder; // null: no picker
    bool fastDecoding = false;
    QList<QByteArray> playerArgs; // what is left after the options, in order

    // Parses with getopt and "+fd:h:p:", so parsing stops at the first argument
    // that is not an option. False on an unknown option or a missing value, after
    // the C library's own diagnostic on standard error.
    bool parse(int argc, char **argv);

    // The player and its home taken from the working directory now, so that
    // they stay the same files when the picker changes it.
    void makePlayerPathsAbsolute();

    // path as an absolute path: unchanged when it begins with "/", else the
    // working directory, "/" and path (unchanged when there is no working
    // directory to name).
    static QByteArray absolute(const QByteArray &path);

    // The player's argument vector without its final null pointer: "mplayer",
    // "-slave", what the front-end itself needs (frontEnd), the fast-decoding
    // pair, "-ss" startAt when it is not negative, the chosen file, the player
    // arguments.
    QList<QByteArray> playerArguments(const QByteArray &chosenFile, const QList<QByteArray> &frontEnd = {},
                                      double startAt = -1) const;

    // Whether MPlayer is asked for its on-screen menu.
    bool offersMenu() const;
};
