#include "ZMessageTable.h"

#include "ZConfig.h"
#include "ZFindLine.h"
#include "ZSoftKeyTexts.h"

ZMessageTable::ZMessageTable(const Entry *entries, int count)
    : m_entries(entries)
    , m_count(count)
{
    m_utf8.reserve(count);
    for (int i = 0; i < count; ++i)
        m_utf8.append(QByteArray(entries[i].builtIn));
}

void ZMessageTable::load(const QString &path)
{
    const ZConfig lang(path, true);
    const QString group = QStringLiteral("Strings");
    for (int i = 0; i < m_count; ++i) {
        const Entry &e = m_entries[i];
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
    return id >= 0 && id < m_count ? QString::fromUtf8(m_utf8.at(id)) : QString();
}

const char *ZMessageTable::key(int id) const
{
    return id >= 0 && id < m_count ? m_entries[id].key : "";
}

void ZMessageTable::tellSoftKeys(const SoftKeyIds &ids) const
{
    for (int k = 0; k < ZSoftKeyTexts::Count; ++k)
        ZSoftKeyTexts::setText(ZSoftKeyTexts::Text(k), text(ids[k]));
}

void ZMessageTable::tellFindLine(int promptId, int noMatchId) const
{
    ZFindLine::setText(ZFindLine::Prompt, text(promptId));
    ZFindLine::setText(ZFindLine::NoMatch, text(noMatchId));
}

bool ZMessageTable::takesLineBreaks(int id) const
{
    return id >= 0 && id < m_count && m_entries[id].lineBreaks;
}
