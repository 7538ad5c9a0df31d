/*
 * Writes fuzz input into a temporary folder shared by all calls in the process, where a repeated
 * name overwrites the earlier file, and aborts on any failure.
 */
#include "FuzzInput.h"

#include <QFile>

#include <cstdio>

namespace FuzzInput {

QString writeFile(const QString &name, const QByteArray &data)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        fail("cannot write the scratch file");
    return path;
}

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace FuzzInput
