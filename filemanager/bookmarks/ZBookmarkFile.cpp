/*
 * Reads and changes the bookmark list as raw lines. A change loads them through openLines, alters
 * the ones hasName matches and gives the result to replace, which writes out a whole new list. The
 * read method goes a shorter way and returns just the lines that split accepts. Nothing is cached
 * between calls, so each one works on the file as it is at that moment.
 */
#include "ZBookmarkFile.h"

#include "ZAtomicFile.h"
#include "ZFileName.h"
#include "ZFileReader.h"

#include <QFile>

#include <cstdlib>

namespace {
const QByteArray separator("||");

// Names and paths are kept as the file system's bytes, which need not be UTF-8.
QByteArray lineOf(const QString &name, const QString &path)
{
    return ZFileName::encode(name) + separator + ZFileName::encode(path);
}

// The file a symbolic link at path leads to, so that a rewrite replaces that
// file and the link stays; path itself when it is no link.
QByteArray afterLinks(const QByteArray &path)
{
    // Given a null buffer, realpath allocates the result, which has to go back through free. It
    // fails for a list that does not exist yet, and the path is then used as it is.
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return path;
    const QByteArray out(real);
    ::free(real);
    return out;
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
    // -1 means no separator and 0 an empty name; neither is a bookmark. "a||b||c" gives at = 1, so
    // the name is "a" and the path "b||c".
    if (at <= 0)
        return false;
    bookmark->name = ZFileName::decode(line.left(at));
    bookmark->path = ZFileName::decode(line.mid(at + separator.size()));
    return true;
}

bool ZBookmarkFile::hasName(const QByteArray &line, const QString &name)
{
    if (line.isEmpty() || name.isEmpty())
        return false;
    const qsizetype at = line.indexOf(separator);
    return (at < 0 ? line : line.left(at)) == ZFileName::encode(name);
}

bool ZBookmarkFile::read(QList<Bookmark> *out) const
{
    QByteArray data;
    if (ZFileReader::read(m_path, ZFileReader::SettingsLimit, &data) != ZFileReader::Read)
        return false;
    // Cleared after the read has succeeded, so that a failure leaves the caller's list as it was.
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
    QByteArray data;
    if (ZFileReader::read(m_path, ZFileReader::SettingsLimit, &data, ZFileReader::ReadWriteCreate) != ZFileReader::Read)
        return false;
    *lines = data.split('\n');
    // The line feed that ends the last line does not start another one.
    if (lines->last().isEmpty())
        lines->removeLast();
    return true;
}

bool ZBookmarkFile::canChange() const
{
    QList<QByteArray> lines;
    return openLines(&lines);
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
            // No break after a match: duplicates of the name are all rewritten.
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

    // The twin is named after the resolved path, which puts it in the same folder as the file it
    // replaces; a rename cannot cross file systems.
    const QByteArray list = afterLinks(QFile::encodeName(m_path));
    ZAtomicFile file(list);
    file.setTemporaryName(list + '_');
    file.setNewMode(0600);
    // The order matters: a failed open or write stops the chain before commit, and the old list
    // stays in place.
    return file.open() && file.write(data.constData(), data.size()) && file.commit();
}
