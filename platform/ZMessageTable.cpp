/*
 * Keeps one UTF-8 text per id in a single list, the program's entries first and the platform's
 * after them. The constructor fills it with the built-in texts and load() overwrites it from a
 * language file. tellPlatform() hands over the texts as they are at that moment, so it has to
 * follow load() for the platform to get the file's texts.
 */
#include "ZMessageTable.h"

#include "ZConfig.h"
#include "ZPlatformTexts.h"

ZMessageTable::ZMessageTable(const Entry *entries, int count)
    : m_entries(entries)
    , m_count(count)
{
    m_utf8.reserve(count + ZPlatformTexts::Count);
    for (int i = 0; i < count + ZPlatformTexts::Count; ++i)
        m_utf8.append(QByteArray(entry(i).builtIn));
}

const ZMessageTable::Entry &ZMessageTable::entry(int id) const
{
    // No range check here: callers keep id from 0 to count() - 1. With m_count 40, id 42 is the
    // platform's entry 2.
    return id < m_count ? m_entries[id] : ZPlatformTexts::entry(id - m_count);
}

void ZMessageTable::load(const QString &path)
{
    const ZConfig lang(path, true);
    const QString group = QStringLiteral("Strings");
    for (int i = 0; i < count(); ++i) {
        const Entry &e = entry(i);
        // The default is the built-in text, not the current one, so a second load drops what an
        // earlier file had replaced.
        QString value = lang.readEntry(group, QLatin1String(e.key), QString::fromUtf8(e.builtIn));
        if (e.lineBreaks)
            value.replace(QLatin1String("/n"), QLatin1String("\n"));
        m_utf8[i] = value.toUtf8();
    }
}

void ZMessageTable::loadLang(const QString &programDir, const QString &lang)
{
    // An empty Lang names the folder itself, which reads as an empty file.
    load(programDir + QLatin1Char('/') + lang);
}

QString ZMessageTable::text(int id) const
{
    return id >= 0 && id < count() ? QString::fromUtf8(m_utf8.at(id)) : QString();
}

const char *ZMessageTable::key(int id) const
{
    return id >= 0 && id < count() ? entry(id).key : "";
}

void ZMessageTable::tellPlatform() const
{
    QStringList texts;
    for (int k = 0; k < ZPlatformTexts::Count; ++k)
        texts << text(m_count + k);
    ZPlatformTexts::tell(texts);
}

bool ZMessageTable::takesLineBreaks(int id) const
{
    return id >= 0 && id < count() && entry(id).lineBreaks;
}
