#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Shared pieces of the fuzz targets: the input as bytes, a scratch folder that
// lives as long as the process, and a check that aborts so libFuzzer keeps the
// input that broke a promise of the unit (a plain crash needs no check).
namespace FuzzInput {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Writes data to name inside the scratch folder and returns the path.
QString writeFile(const QString &name, const QByteArray &data);

[[noreturn]] void fail(const char *what);

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

} // namespace FuzzInput
