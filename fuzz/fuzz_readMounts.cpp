// The file systems dialog reads the kernel's table of mounts line by line; the
// table holds whatever device and folder names were mounted. Each entry must
// come out as three non-empty fields without blanks.
#include "FuzzInput.h"
#include "ZFSPropsDialog.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzInput::writeFile(QStringLiteral("mounts"), FuzzInput::bytes(data, size));
    QStringList devices, mountPoints, types;
    ZFSPropsDialog::readMounts(path, &devices, &mountPoints, &types);
    FuzzInput::check(devices.size() == mountPoints.size() && devices.size() == types.size(), "the lists differ in length");
    for (const QStringList *list : {&devices, &mountPoints, &types}) {
        for (const QString &field : *list) {
            FuzzInput::check(!field.isEmpty(), "an empty field");
            for (const QChar c : field)
                FuzzInput::check(!c.isSpace(), "a field holds a blank");
        }
    }
    return 0;
}
