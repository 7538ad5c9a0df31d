// MPlayer's standard output as vantor reads it for its status display, with two
// rounds of get_property questions asked before; the same bytes also as its
// standard error. The first byte chooses the size of the pieces the rest comes
// in: the status read must not depend on it, and times read must be finite.
#include "FuzzInput.h"
#include "PlayerStatus.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray output = FuzzInput::bytes(data + 1, size - 1);

    PlayerStatus whole;
    PlayerStatus pieces;
    for (int round = 0; round < 2; ++round) {
        whole.queried(PlayerStatus::polledProperties());
        pieces.queried(PlayerStatus::polledProperties());
    }
    whole.feed(output);
    whole.feedError(output);
    for (qsizetype i = 0; i < output.size(); i += piece)
        pieces.feed(output.mid(i, piece));
    for (qsizetype i = 0; i < output.size(); i += piece)
        pieces.feedError(output.mid(i, piece));

    FuzzInput::check(whole.summary() == pieces.summary(), "the summary depends on the pieces");
    FuzzInput::check(whole.volume() == pieces.volume() && whole.muted() == pieces.muted(), "volume depends on the pieces");
    FuzzInput::check(whole.title() == pieces.title() && whole.artist() == pieces.artist()
                         && whole.noSoundDevice() == pieces.noSoundDevice(),
                     "what -identify or standard error say depends on the pieces");
    FuzzInput::check(whole.volume() >= -1 && whole.volume() <= 100, "a volume out of range");
    FuzzInput::check(std::isfinite(whole.position()) && std::isfinite(whole.length()), "a time that is not finite");
    whole.setEnded(0, 0);
    FuzzInput::check(!whole.endMessage().isEmpty(), "no end message");
    return 0;
}
