#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// Reader and writer of INI-like files, kept byte for byte where it sets nothing.
//
// Syntax
//   [Group]           a group line (name trimmed); entries before the first group
//                     line belong to the group with the empty name
//   Key = Value       split at the FIRST "=", the key trimmed of spaces and tabs,
//                     the value of its leading ones only: it may hold "=" and end
//                     in blanks ("Type: "), but cannot begin with one
//   # ... / ; ...     comment lines
//   anything else     (blank lines, lines without "=", lines with an empty key)
//                     is kept as it is and ignored
// A UTF-8 byte-order mark at the start and CR LF line ends are understood; groups
// and keys are case-sensitive; a group may appear in several places and counts
// as one. Of duplicate keys in a group the first one is read and written.
//
// Reading rules
//   - A missing or unreadable file reads as an empty one; nothing fails.
//   - readEntry: a key present with an empty value reads as the empty text (not
//     as the default); the default only stands in for a missing group or key.
//   - readNumEntry: the trimmed value as a decimal int (optional sign). An empty
//     value, anything that is not a whole decimal number ("12abc", "0x10", "1.5")
//     or a number outside the int range reads as the default.
//
// Writing rules
//   - writeEntry changes only the line of that key: the text before the value
//     (key spelling, blanks around "=") and the line end stay, only the value
//     changes. A new key goes after the last entry of its group, a new group at
//     the end of the file, with the file's own line ends (LF or CR LF).
//   - A group, key or text that cannot be written as one line of this syntax
//     (line breaks; "=" or a leading "[", "#", ";" in a key; "]" in a group) is
//     refused: writeEntry returns false and the file keeps its old value.
//   - flush() (also run by the destructor) writes the file only if a value
//     changed, atomically: a temporary file in the same folder is written,
//     flushed, synced and renamed over the file, so a failure leaves the old
//     file whole. A file that exists but could not be read is never written, so
//     its contents cannot be lost.
//
// Text encoding
//   Utf8Text (the default): files are UTF-8; groups, keys and values are handed
//   over as decoded text. ByteChars: every byte of the file is one character of
//   the returned string (Latin-1), so QString::toLatin1() gives back the file's
//   bytes unchanged; a caller that decodes values itself (the launcher's
//   "take the Latin-1 bytes and decode them as UTF-8") gets correct text this
//   way. Strings passed in are taken as Latin-1 in that mode as well.
//
// The handset's second constructor argument is accepted and has no effect.
class ZConfig
{
public:
    enum Encoding { Utf8Text, ByteChars };

    explicit ZConfig(const QString &path, bool flag = true, Encoding encoding = Utf8Text);
    ~ZConfig();
    ZConfig(const ZConfig &) = delete;
    ZConfig &operator=(const ZConfig &) = delete;

    QString readEntry(const QString &group, const QString &key, const QString &def = QString()) const;
    int readNumEntry(const QString &group, const QString &key, int def = 0) const;

    bool writeEntry(const QString &group, const QString &key, const QString &text);
    bool writeEntry(const QString &group, const QString &key, int number);

    // Every entry of the group, key to value, walked in ascending key order.
    QMap<QString, QString> getGroupEntriesKeyList(const QString &group) const;

    // Writes pending changes now; true when nothing was pending or the file was
    // replaced, false when it could not be written (the old file is untouched).
    bool flush();

private:
    struct Entry
    {
        int line;          // index into m_lines
        int valueStart;    // byte offset of the value in that line
        int valueEnd;      // byte offset after the value
    };
    using Key = QPair<QByteArray, QByteArray>; // group, key

    void parse();
    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;
    const Entry *find(const QString &group, const QString &key) const;
    bool setValue(const QByteArray &group, const QByteArray &key, const QByteArray &value);

    QString m_path;
    Encoding m_encoding;
    QList<QByteArray> m_lines;         // without '\n'; a trailing '\r' stays in the line
    bool m_endsWithNewline = true;
    bool m_unreadable = false;
    bool m_dirty = false;
    QHash<Key, Entry> m_entries;
    QHash<QByteArray, int> m_groupLastLine; // last group or entry line of each group
};
