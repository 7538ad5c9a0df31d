// The file systems dialog reads the kernel's table of mounts line by line; the
// table holds whatever device and folder names were mounted, with a blank, tab,
// line break or backslash inside a name written as an octal escape. Each entry
// must come out as three non-empty fields; a field holds a separator only where
// the table escaped one, and writing the fields back the kernel's way and
// reading them again gives the same fields.
#include "FuzzInput.h"
#include "ZFSPropsDialog.h"

#include <QFile>
#include <QStringList>

static QByteArray escaped(const QString &field)
{
    QByteArray out;
    for (const char c : QFile::encodeName(field)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            out.append('\\').append(QByteArray::number(uchar(c), 8).rightJustified(3, '0'));
        else
            out.append(c);
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const QString path = FuzzInput::writeFile(QStringLiteral("mounts"), input);
    QStringList devices, mountPoints, types;
    ZFSPropsDialog::readMounts(path, &devices, &mountPoints, &types);
    FuzzInput::check(devices.size() == mountPoints.size() && devices.size() == types.size(), "the lists differ in length");
    const bool escapes = input.contains('\\');
    QByteArray table;
    for (int i = 0; i < devices.size(); ++i) {
        for (const QString &field : {devices.at(i), mountPoints.at(i), types.at(i)}) {
            FuzzInput::check(!field.isEmpty(), "an empty field");
            FuzzInput::check(escapes || !(field.contains(u' ') || field.contains(u'\t') || field.contains(u'\n')),
                             "a field holds a separator the table did not escape");
        }
        // The options field names /dev/ so that the line counts as a device-backed entry.
        table += escaped(devices.at(i)) + ' ' + escaped(mountPoints.at(i)) + ' ' + escaped(types.at(i))
                 + " rw,/dev/ 0 0\n";
    }
    QStringList devicesAgain, mountPointsAgain, typesAgain;
    ZFSPropsDialog::readMounts(FuzzInput::writeFile(QStringLiteral("mounts-again"), table), &devicesAgain,
                               &mountPointsAgain, &typesAgain);
    FuzzInput::check(devicesAgain == devices && mountPointsAgain == mountPoints && typesAgain == types,
                     "the fields do not survive being written back");
    return 0;
}
