// vantor's command line: the input is split at NUL bytes into arguments after
// the program name. A parse that succeeds must hand the player "mplayer",
// "-slave" first and every argument after the options, in order.
#include "FuzzInput.h"
#include "PlayerOptions.h"

#include <QList>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<QByteArray> words = FuzzInput::bytes(data, size).split('\0');
    words.prepend("vantor");
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    PlayerOptions options;
    if (!options.parse(int(words.size()), argv.data()))
        return 0;
    const QList<QByteArray> args = options.playerArguments("file");
    FuzzInput::check(args.size() >= 3 && args[0] == "mplayer" && args[1] == "-slave", "the player's first words");
    FuzzInput::check(args.mid(args.size() - options.playerArgs.size()) == options.playerArgs, "player arguments lost");
    FuzzInput::check(options.playerArgs.size() < words.size(), "more player arguments than words");
    return 0;
}
