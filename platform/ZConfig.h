#pragma once

#include "ZFileReader.h"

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
//   - The file is read once, through ZFileReader, and only up to a size (4 MiB
//     unless the caller names another): a missing file, or one that is no
//     regular file, cannot be read or is larger, reads as an empty one; nothing
//     fails and nothing waits.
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
//   - Writes only change the copy in memory, each in constant time however
//     large the file: a new line is kept aside and put in its place when the
//     file is written, so many writes to a large file stay linear.
//   - flush() (also run by the destructor) writes the file only if a value
//     changed, atomically: a temporary file in the same folder is written,
//     flushed, synced and renamed over the file, so a failure leaves the old
//     file whole. A file that exists but could not be read is never written, so
//     its contents cannot be lost; nor is one the user may not write (mode
//     0444): it is kept as it is, not replaced. A new file is made 0600 (less
//     the umask), as it may hold the user's folders; a replaced one keeps its mode.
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

    explicit ZConfig(const QString &path, bool flag = true, Encoding encoding = Utf8Text,
                     qint64 limit = ZFileReader::SettingsLimit);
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
        qsizetype line;       // index into m_lines
        qsizetype valueStart; // byte offset of the value in that line
        qsizetype valueEnd;   // byte offset after the value
    };
    using Key = QPair<QByteArray, QByteArray>; // group, key

    void parse();
    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;
    const Entry *find(const QString &group, const QString &key) const;
    QByteArray value(const Entry &entry) const;
    bool setValue(const QByteArray &group, const QByteArray &key, const QByteArray &value);
    void addEntry(const QByteArray &group, const QByteArray &key, const QByteArray &value);
    bool inFile(const QByteArray &group) const;
    qsizetype addLine(const QByteArray &line);
    bool fileEndsFilled() const;
    QByteArray contents() const;

    QString m_path;
    Encoding m_encoding;
    // The file's lines, without '\n' (a trailing '\r' stays in the line), then
    // the lines added since, which contents() puts in their places.
    QList<QByteArray> m_lines;
    qsizetype m_fileLines = 0;
    bool m_endsWithNewline = true;
    bool m_unreadable = false;
    bool m_dirty = false;
    QHash<Key, Entry> m_entries;
    QHash<QByteArray, qsizetype> m_groupLastLine; // last group or entry line of each group in the file
    QHash<QByteArray, QList<qsizetype>> m_added;  // lines added to each group, in order
    QList<QByteArray> m_newGroups;                // groups the file did not have, in order of making
};
