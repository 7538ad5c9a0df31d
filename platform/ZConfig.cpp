#include "ZConfig.h"

#include "ZAtomicFile.h"

#include <QFile>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// [begin, end) of line without surrounding blanks.
void trim(const QByteArray &line, int &begin, int &end)
{
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
}

bool hasLineBreak(const QByteArray &text)
{
    return text.contains('\n') || text.contains('\r');
}

bool hasOuterBlanks(const QByteArray &text)
{
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

bool writableGroup(const QByteArray &group)
{
    return !hasLineBreak(group) && !hasOuterBlanks(group);
}

bool writableKey(const QByteArray &key)
{
    return !key.isEmpty() && !hasLineBreak(key) && !hasOuterBlanks(key) && !key.contains('=')
        && !key.startsWith('[') && !key.startsWith('#') && !key.startsWith(';');
}

} // namespace

ZConfig::ZConfig(const QString &path, bool flag, Encoding encoding)
    : m_path(path), m_encoding(encoding)
{
    Q_UNUSED(flag);
    QFile file(path);
    QByteArray data;
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            m_unreadable = true;
            data.clear();
        }
    }
    if (!data.isEmpty()) {
        m_lines = data.split('\n');
        m_endsWithNewline = data.endsWith('\n');
        if (m_endsWithNewline)
            m_lines.removeLast();
    }
    parse();
}

ZConfig::~ZConfig()
{
    flush();
}

void ZConfig::parse()
{
    m_entries.clear();
    m_groupLastLine.clear();
    QByteArray group;
    m_groupLastLine.insert(group, -1);
    for (int i = 0; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines[i];
        int begin = (i == 0 && line.startsWith(Bom)) ? Bom.size() : 0;
        int end = line.size();
        if (end > begin && line[end - 1] == '\r')
            --end;
        trim(line, begin, end);
        if (begin == end || line[begin] == '#' || line[begin] == ';')
            continue;
        if (line[begin] == '[' && line[end - 1] == ']' && end - begin >= 2) {
            int nameBegin = begin + 1, nameEnd = end - 1;
            trim(line, nameBegin, nameEnd);
            group = line.mid(nameBegin, nameEnd - nameBegin);
            m_groupLastLine.insert(group, i);
            continue;
        }
        const int eq = line.indexOf('=', begin);
        if (eq < 0 || eq >= end)
            continue;
        int keyEnd = eq;
        int keyBegin = begin;
        trim(line, keyBegin, keyEnd);
        if (keyBegin == keyEnd)
            continue;
        // Trailing blanks belong to the value ("Type: " in a language file).
        int valueBegin = eq + 1;
        const int valueEnd = line.endsWith('\r') ? line.size() - 1 : line.size();
        while (valueBegin < valueEnd && isBlank(line[valueBegin]))
            ++valueBegin;
        const Key k(group, line.mid(keyBegin, keyEnd - keyBegin));
        if (!m_entries.contains(k))
            m_entries.insert(k, Entry{i, valueBegin, valueEnd});
        m_groupLastLine.insert(group, i);
    }
}

QByteArray ZConfig::encode(const QString &text) const
{
    return m_encoding == ByteChars ? text.toLatin1() : text.toUtf8();
}

QString ZConfig::decode(const QByteArray &bytes) const
{
    return m_encoding == ByteChars ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

const ZConfig::Entry *ZConfig::find(const QString &group, const QString &key) const
{
    const auto it = m_entries.constFind(Key(encode(group), encode(key)));
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QString ZConfig::readEntry(const QString &group, const QString &key, const QString &def) const
{
    const Entry *e = find(group, key);
    if (!e)
        return def;
    return decode(m_lines[e->line].mid(e->valueStart, e->valueEnd - e->valueStart));
}

int ZConfig::readNumEntry(const QString &group, const QString &key, int def) const
{
    const Entry *e = find(group, key);
    if (!e)
        return def;
    bool ok = false;
    const int value = m_lines[e->line].mid(e->valueStart, e->valueEnd - e->valueStart).trimmed().toInt(&ok, 10);
    return ok ? value : def;
}

QMap<QString, QString> ZConfig::getGroupEntriesKeyList(const QString &group) const
{
    const QByteArray g = encode(group);
    QMap<QString, QString> result;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it.key().first != g)
            continue;
        const Entry &e = it.value();
        result.insert(decode(it.key().second), decode(m_lines[e.line].mid(e.valueStart, e.valueEnd - e.valueStart)));
    }
    return result;
}

bool ZConfig::writeEntry(const QString &group, const QString &key, const QString &text)
{
    return setValue(encode(group), encode(key), encode(text));
}

bool ZConfig::writeEntry(const QString &group, const QString &key, int number)
{
    return setValue(encode(group), encode(key), QByteArray::number(number));
}

bool ZConfig::setValue(const QByteArray &group, const QByteArray &key, const QByteArray &value)
{
    if (!writableGroup(group) || !writableKey(key) || hasLineBreak(value))
        return false;

    const auto it = m_entries.constFind(Key(group, key));
    if (it != m_entries.constEnd()) {
        QByteArray &line = m_lines[it->line];
        if (line.mid(it->valueStart, it->valueEnd - it->valueStart) == value)
            return true;
        line = line.left(it->valueStart) + value + line.mid(it->valueEnd);
    } else {
        const bool crlf = !m_lines.isEmpty() && m_lines.first().endsWith('\r');
        const QByteArray eolTail = crlf ? QByteArray("\r") : QByteArray();
        QByteArray entry = key + " =";
        if (!value.isEmpty())
            entry += ' ' + value;
        entry += eolTail;
        const auto groupIt = m_groupLastLine.constFind(group);
        const bool groupKnown = groupIt != m_groupLastLine.constEnd() && (*groupIt >= 0 || group.isEmpty());
        if (groupKnown) {
            const int at = *groupIt + 1;
            if (at == 0 && !m_lines.isEmpty() && m_lines.first().startsWith(Bom)) {
                // The byte-order mark stays at the very start of the file.
                m_lines.first().remove(0, Bom.size());
                entry.prepend(Bom);
            }
            m_lines.insert(at, entry);
        } else {
            if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
                m_lines.append(eolTail);
            m_lines.append('[' + group + ']' + eolTail);
            m_lines.append(entry);
        }
    }
    m_dirty = true;
    parse();
    return true;
}

bool ZConfig::flush()
{
    if (!m_dirty)
        return true;
    if (m_unreadable)
        return false;
    QByteArray data = m_lines.join('\n');
    if (m_endsWithNewline)
        data += '\n';
    if (!ZAtomicFile::replace(QFile::encodeName(m_path), data))
        return false;
    m_dirty = false;
    return true;
}
