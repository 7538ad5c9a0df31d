// The open request's data comes from any process that can reach the socket.
// Beyond not crashing: a name survives the trip byte for byte, and data that
// carries the bytes gives back exactly them.
#include "FuzzInput.h"
#include "QCopChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    QCopChannel::fileNameFrom(input);
    FuzzInput::check(QCopChannel::fileNameFrom(QCopChannel::fileNameData(input)) == input,
                     "a name did not come back byte for byte");
    return 0;
}
