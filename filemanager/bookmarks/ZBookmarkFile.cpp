#include "ZBookmarkFile.h"

#include "ZAtomicFile.h"

#include <QFile>

namespace {
const QByteArray separator("||");

QByteArray lineOf(const QString &name, const QString &path)
{
    return name.toUtf8() + separator + path.toUtf8();
}
}

ZBookmarkFile::ZBookmarkFile(const QString &path)
    : m_path(path)
{
}

QString ZBookmarkFile::path() const
{
    return m_path;
}

QString ZBookmarkFile::tempPath() const
{
    return m_path + QLatin1Char('_');
}

bool ZBookmarkFile::split(const QByteArray &line, Bookmark *bookmark)
{
    const qsizetype at = line.indexOf(separator);
    if (at <= 0)
        return false;
    bookmark->name = QString::fromUtf8(line.left(at));
    bookmark->path = QString::fromUtf8(line.mid(at + separator.size()));
    return true;
}

bool ZBookmarkFile::hasName(const QByteArray &line, const QString &name)
{
    if (line.isEmpty())
        return false;
    const qsizetype at = line.indexOf(separator);
    return QString::fromUtf8(at < 0 ? line : line.left(at)) == name;
}

bool ZBookmarkFile::read(QList<Bookmark> *out) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    out->clear();
    Bookmark b;
    for (const QByteArray &line : data.split('\n')) {
        if (split(line, &b))
            out->append(b);
    }
    return true;
}

bool ZBookmarkFile::openLines(QList<QByteArray> *lines) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray data = file.readAll();
    *lines = data.split('\n');
    // The line feed that ends the last line does not start another one.
    if (lines->last().isEmpty())
        lines->removeLast();
    return true;
}

bool ZBookmarkFile::contains(const QString &name) const
{
    QList<QByteArray> lines;
    if (!openLines(&lines))
        return true;
    for (const QByteArray &line : std::as_const(lines)) {
        if (hasName(line, name))
            return true;
    }
    return false;
}

bool ZBookmarkFile::edit(const QString &oldName, const QString &newName, const QString &newPath)
{
    QList<QByteArray> lines;
    if (!openLines(&lines))
        return false;
    bool matched = false;
    for (QByteArray &line : lines) {
        if (hasName(line, oldName)) {
            line = lineOf(newName, newPath);
            matched = true;
        }
    }
    if (!matched)
        lines.append(lineOf(newName, newPath));
    return replace(lines);
}

bool ZBookmarkFile::remove(const QString &name)
{
    QList<QByteArray> lines;
    if (!openLines(&lines))
        return false;
    lines.removeIf([&name](const QByteArray &line) { return hasName(line, name); });
    return replace(lines);
}

bool ZBookmarkFile::replace(const QList<QByteArray> &lines) const
{
    QByteArray data;
    for (const QByteArray &line : lines)
        data += line + '\n';

    ZAtomicFile file(QFile::encodeName(m_path));
    file.setTemporaryName(QFile::encodeName(tempPath()));
    return file.open() && file.write(data.constData(), data.size()) && file.commit();
}
