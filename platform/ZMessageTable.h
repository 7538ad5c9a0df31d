#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A program's own texts, each named by a key beginning with IDS_: every entry
// has a built-in (Russian) text, which a language file may replace. The language
// file is a ZConfig file in the program folder named by the program's setting
// Lang; its entries sit in the group "Strings", and keys it does not know, other
// groups, an empty Lang and a missing or unreadable file leave the built-in
// texts. Entries are kept in their UTF-8 form and decoded by text(); in the
// entries marked for line breaks the two characters "/n" stand for one.
// Placeholders (%1 ...) are filled by the caller on the decoded text.
//
// The ids 0 to the program's count - 1 are the program's entries; the texts of
// the platform's own widgets (ZPlatformTexts) follow them, read from the same
// language file.
class ZMessageTable
{
public:
    struct Entry
    {
        const char *key;
        const char *builtIn; // UTF-8
        bool lineBreaks;
    };

    // entries (count of them, in the order of the program's ids) must outlive the table.
    ZMessageTable(const Entry *entries, int count);

    // Replaces each entry found in the group "Strings" of the language file at path.
    void load(const QString &path);
    // The Lang rule: the file named lang in programDir ("" reads nothing).
    void loadLang(const QString &programDir, const QString &lang);

    QString text(int id) const;

    // Gives the platform's boxes (questions, notices, entry boxes, the progress
    // box) their soft-key texts and find by typing (ZFindLine) its own; called
    // once at start, before any of them shows.
    void tellPlatform() const;
    const char *key(int id) const;
    bool takesLineBreaks(int id) const;
    // The program's entries and the platform's.
    int count() const { return m_utf8.size(); }

private:
    const Entry &entry(int id) const;

    const Entry *m_entries;
    int m_count;
    QList<QByteArray> m_utf8;
};
