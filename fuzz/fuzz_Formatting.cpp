// The panel's and the file systems dialog's size texts and the date text, on any
// 64-bit size and any point in time Qt can hold.
#include "FuzzInput.h"
#include "ZDirListing.h"
#include "ZFSPropsDialog.h"
#include "ZUtils.h"

#include <QDateTime>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 16)
        return 0;
    qint64 bytes, msecs;
    std::memcpy(&bytes, data, sizeof bytes);
    std::memcpy(&msecs, data + 8, sizeof msecs);

    FuzzInput::check(!ZDirListing::sizeText(bytes).isEmpty(), "an empty panel size text");
    FuzzInput::check(!ZFSPropsDialog::sizeText(bytes).isEmpty(), "an empty file system size text");
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    const QString text = ZUtils::formatDateTime(when);
    FuzzInput::check(!when.isValid() || text.contains(QLatin1Char(':')), "a date text without its time");
    return 0;
}
