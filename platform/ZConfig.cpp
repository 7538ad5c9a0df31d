/*
 * Holds an INI-like file in memory as raw lines and edits only the bytes of the values that are
 * set. parse() runs once, in the constructor, and maps each group and key to a line and a byte
 * range; reads look up that map and cut the value out of the line. Changes rewrite a line in
 * place, while new lines are appended past the file's own and only noted per group, so line
 * numbers stay valid. contents() merges them into order when flush() writes, which the destructor
 * tries once more for pending changes.
 */
#include "ZConfig.h"

#include "ZAtomicFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// [begin, end) of line without surrounding blanks.
void trim(const QByteArray &line, qsizetype &begin, qsizetype &end)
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

// parse() trims a group's name, so one with outer blanks would read back under another name. The
// empty name passes: it is the group before any group line.
bool writableGroup(const QByteArray &group)
{
    return !hasLineBreak(group) && !hasOuterBlanks(group);
}

// Each refused form could read back as something else: "a=b" as key a, "#a" as a comment, " a" as
// key a.
bool writableKey(const QByteArray &key)
{
    return !key.isEmpty() && !hasLineBreak(key) && !hasOuterBlanks(key) && !key.contains('=')
        && !key.startsWith('[') && !key.startsWith('#') && !key.startsWith(';');
}

// The value of an entry line whose "=" is at eq: its leading blanks skipped,
// the trailing ones kept.
void valueBounds(const QByteArray &line, qsizetype eq, qsizetype &begin, qsizetype &end)
{
    // For "Type =  x\r" with eq 5 this gives 8 and 9, leaving out both blanks and the line end. A
    // value of blanks alone ends up empty, with begin equal to end.
    begin = eq + 1;
    end = line.endsWith('\r') ? line.size() - 1 : line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
}

// Replacing a file the user may not write would go round its mode: the
// folder's write permission lets rename(2) put a new file in its place.
bool mayReplace(const QString &path)
{
    // AT_EACCESS asks for the effective user, the one the write would run as. ENOENT passes, so a
    // missing file can be made.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

} // namespace

ZConfig::ZConfig(const QString &path, bool flag, Encoding encoding, qint64 limit)
    : m_path(path), m_encoding(encoding)
{
    Q_UNUSED(flag);
    QByteArray data;
    m_unreadable = ZFileReader::read(path, limit, &data) == ZFileReader::Unreadable;
    if (!data.isEmpty()) {
        m_lines = data.split('\n');
        m_endsWithNewline = data.endsWith('\n');
        // Splitting "a\nb\n" gives a, b and an empty piece, which is no line of the file;
        // contents() restores the newline from the flag.
        if (m_endsWithNewline)
            m_lines.removeLast();
    }
    m_fileLines = m_lines.size();
    parse();
}

ZConfig::~ZConfig()
{
    flush();
}

void ZConfig::parse()
{
    QByteArray group;
    m_groupLastLine.insert(group, -1);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines[i];
        qsizetype begin = (i == 0 && line.startsWith(Bom)) ? Bom.size() : 0;
        qsizetype end = line.size();
        if (end > begin && line[end - 1] == '\r')
            --end;
        trim(line, begin, end);
        if (begin == end || line[begin] == '#' || line[begin] == ';')
            continue;
        if (line[begin] == '[' && line[end - 1] == ']' && end - begin >= 2) {
            qsizetype nameBegin = begin + 1, nameEnd = end - 1;
            trim(line, nameBegin, nameEnd);
            group = line.mid(nameBegin, nameEnd - nameBegin);
            m_groupLastLine.insert(group, i);
            continue;
        }
        const qsizetype eq = line.indexOf('=', begin);
        if (eq < 0 || eq >= end)
            continue;
        qsizetype keyEnd = eq;
        qsizetype keyBegin = begin;
        trim(line, keyBegin, keyEnd);
        if (keyBegin == keyEnd)
            continue;
        // Trailing blanks belong to the value ("Type: " in a language file).
        Entry entry{i, 0, 0};
        valueBounds(line, eq, entry.valueStart, entry.valueEnd);
        const Key k(group, line.mid(keyBegin, keyEnd - keyBegin));
        // A later duplicate is not indexed, but it still moves the group's last line, so new keys
        // go after it.
        if (!m_entries.contains(k))
            m_entries.insert(k, entry);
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

// The pointer leads into m_entries and holds only until the next insertion.
const ZConfig::Entry *ZConfig::find(const QString &group, const QString &key) const
{
    const auto it = m_entries.constFind(Key(encode(group), encode(key)));
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QByteArray ZConfig::value(const Entry &entry) const
{
    return m_lines[entry.line].mid(entry.valueStart, entry.valueEnd - entry.valueStart);
}

QString ZConfig::readEntry(const QString &group, const QString &key, const QString &def) const
{
    const Entry *e = find(group, key);
    return e ? decode(value(*e)) : def;
}

int ZConfig::readNumEntry(const QString &group, const QString &key, int def) const
{
    const Entry *e = find(group, key);
    if (!e)
        return def;
    bool ok = false;
    const int number = value(*e).trimmed().toInt(&ok, 10);
    return ok ? number : def;
}

QMap<QString, QString> ZConfig::getGroupEntriesKeyList(const QString &group) const
{
    const QByteArray g = encode(group);
    QMap<QString, QString> result;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it.key().first == g)
            result.insert(decode(it.key().second), decode(value(it.value())));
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

    const auto it = m_entries.find(Key(group, key));
    if (it == m_entries.end()) {
        addEntry(group, key, value);
    } else {
        QByteArray &line = m_lines[it->line];
        // Setting the value already there leaves m_dirty alone, so flush() has nothing to write
        // for it.
        if (line.mid(it->valueStart, it->valueEnd - it->valueStart) == value)
            return true;
        // The tail from valueEnd keeps the line's "\r": "Size = 10\r" with the value 200 becomes
        // "Size = 200\r", the start staying at 7 and the end moving from 9 to 10.
        line = line.left(it->valueStart) + value + line.mid(it->valueEnd);
        // As the file will read: leading blanks of the new value are no part of it.
        valueBounds(line, it->valueStart - 1, it->valueStart, it->valueEnd);
    }
    m_dirty = true;
    return true;
}

void ZConfig::addEntry(const QByteArray &group, const QByteArray &key, const QByteArray &value)
{
    // The first line decides the line end for all additions; without lines from the file it is LF.
    const bool crlf = m_fileLines > 0 && m_lines.first().endsWith('\r');
    const QByteArray eolTail = crlf ? QByteArray("\r") : QByteArray();
    QList<qsizetype> &added = m_added[group];
    if (!inFile(group) && added.isEmpty()) {
        // A new group goes at the end, after a blank line.
        if (fileEndsFilled())
            added.append(addLine(eolTail));
        added.append(addLine('[' + group + ']' + eolTail));
        m_newGroups.append(group);
    }
    QByteArray line = key + " =";
    if (!value.isEmpty())
        line += ' ' + value;
    line += eolTail;
    // The "=" is at key.size() + 1, behind the blank: for "Size = 10" that is 5, and the value
    // runs from 7 to 9.
    Entry entry{addLine(line), 0, 0};
    valueBounds(line, key.size() + 1, entry.valueStart, entry.valueEnd);
    added.append(entry.line);
    m_entries.insert(Key(group, key), entry);
}

// The group has a line in the file, or is the one before any group line.
bool ZConfig::inFile(const QByteArray &group) const
{
    const auto it = m_groupLastLine.constFind(group);
    return it != m_groupLastLine.constEnd() && (*it >= 0 || group.isEmpty());
}

qsizetype ZConfig::addLine(const QByteArray &line)
{
    m_lines.append(line);
    return m_lines.size() - 1;
}

// The file as it would be written so far ends in a line that is not blank.
bool ZConfig::fileEndsFilled() const
{
    if (!m_newGroups.isEmpty())
        return true;
    if (m_fileLines > 0)
        return !m_lines[m_fileLines - 1].trimmed().isEmpty();
    return !m_added.value(QByteArray()).isEmpty();
}

// The file's lines with the added ones in their places: each group's after the
// group's last line in the file (the ones before any group line at the very
// start, behind a byte-order mark), new groups at the end.
QByteArray ZConfig::contents() const
{
    // Each anchor line belongs to one group, and -1 only to the unnamed one, so no two lists
    // collide. The pointers hold because m_added does not change here.
    QHash<qsizetype, const QList<qsizetype> *> after;
    for (auto it = m_added.constBegin(); it != m_added.constEnd(); ++it) {
        if (inFile(it.key()))
            after.insert(m_groupLastLine.value(it.key()), &it.value());
    }
    QByteArray out;
    const auto put = [&out](const QByteArray &line) {
        out += line;
        out += '\n';
    };
    const auto putAdded = [&](qsizetype anchor) {
        if (const QList<qsizetype> *lines = after.value(anchor))
            for (const qsizetype line : *lines)
                put(m_lines[line]);
    };
    const bool moveBom = after.contains(-1) && m_fileLines > 0 && m_lines.first().startsWith(Bom);
    if (moveBom)
        out += Bom;
    putAdded(-1);
    for (qsizetype i = 0; i < m_fileLines; ++i) {
        put(i == 0 && moveBom ? m_lines[i].mid(Bom.size()) : m_lines[i]);
        putAdded(i);
    }
    for (const QByteArray &group : m_newGroups)
        for (const qsizetype line : m_added.value(group))
            put(m_lines[line]);
    // put() ends every line with a newline, so the last one is taken off again if the file had
    // none.
    if (!m_endsWithNewline)
        out.chop(1);
    return out;
}

bool ZConfig::flush()
{
    if (!m_dirty)
        return true;
    if (m_unreadable || !mayReplace(m_path))
        return false;
    ZAtomicFile file(QFile::encodeName(m_path));
    file.setNewMode(0600);
    const QByteArray data = contents();
    // commit() runs only after the write has succeeded. On any failure m_dirty stays set, so a
    // later flush(), the destructor's included, tries again.
    if (!file.open() || !file.write(data.constData(), data.size()) || !file.commit())
        return false;
    m_dirty = false;
    return true;
}
