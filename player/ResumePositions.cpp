/*
 * Keeps playback positions in a small text file that is read afresh for each question or change. A
 * change reads the entries, alters the list and writes it back whole, so no copy in memory can
 * grow stale. Lines that cannot be read as an entry are skipped and are gone after the next write.
 */
#include "ResumePositions.h"

#include "PlayerSettings.h"
#include "ZAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
// Lines of a path of PATH_MAX bytes in hex and a number.
constexpr qint64 maxFileSize = ResumePositions::maxFiles * (2 * 4096 + 32);
}

ResumePositions::ResumePositions(const QString &path)
    : m_path(path)
{
}

QString ResumePositions::defaultPath()
{
    return PlayerSettings::folder() + QStringLiteral("/positions");
}

QList<ResumePositions::Entry> ResumePositions::read() const
{
    QList<Entry> entries;
    const QFileInfo info(m_path);
    // The limit comes to 100 * (2 * 4096 + 32) = 822400 bytes. A missing file also ends here, as
    // an empty list.
    if (!info.isFile() || info.size() > maxFileSize)
        return entries;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    // The read is bounded too, in case the file has grown since its size was taken.
    const QList<QByteArray> lines = f.read(maxFileSize).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype blank = line.indexOf(' ');
        bool ok = false;
        const double seconds = line.left(blank).toDouble(&ok);
        const QByteArray file = QByteArray::fromHex(line.mid(blank + 1));
        // A line "12.5 2f61" gives 12.5 seconds into "/a". Without a blank the index is -1 and the
        // line is dropped.
        if (blank > 0 && ok && std::isfinite(seconds) && seconds > 0 && !file.isEmpty() && entries.size() < maxFiles)
            entries.append({file, seconds});
    }
    return entries;
}

void ResumePositions::write(const QList<Entry> &entries) const
{
    // Hex keeps blanks and line breaks in a path from breaking the line format. Seconds keep one
    // decimal, so 0.04 is written as 0.0 and the next read drops it.
    QByteArray text;
    for (const Entry &e : entries)
        text += QByteArray::number(e.seconds, 'f', 1) + ' ' + e.file.toHex() + '\n';
    QDir().mkpath(QFileInfo(m_path).path());
    // Which files the user played is the user's own business.
    ZAtomicFile file(QFile::encodeName(m_path));
    file.setExactMode(0600);
    if (file.open() && file.write(text.constData(), text.size()))
        file.commit();
}

double ResumePositions::positionOf(const QByteArray &file) const
{
    for (const Entry &e : read()) {
        if (e.file == file)
            return e.seconds;
    }
    return -1;
}

void ResumePositions::remember(const QByteArray &file, double seconds)
{
    QList<Entry> entries = read();
    // Taking out the old entry first keeps one per file; with the new one in front, the cut to
    // maxFiles drops those left longest ago.
    entries.removeIf([&file](const Entry &e) { return e.file == file; });
    entries.prepend({file, seconds});
    if (entries.size() > maxFiles)
        entries.resize(maxFiles);
    write(entries);
}

void ResumePositions::forget(const QByteArray &file)
{
    QList<Entry> entries = read();
    // A file that was not listed causes no write.
    if (entries.removeIf([&file](const Entry &e) { return e.file == file; }) > 0)
        write(entries);
}
