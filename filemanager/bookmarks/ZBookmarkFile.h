#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The bookmark list: one bookmark a line, "name||path", split at the first "||".
// Names and paths are the file system's bytes (UTF-8 where they are valid; other
// bytes stay as they are, see ZFileName). Lines that are not bookmarks are kept
// byte for byte. Every change writes the whole new list to the twin file (list
// path + "_"), syncs it and renames it over the list, so a failed write or a crash
// leaves the old list or the new one, never a part of one. A list that is a
// symbolic link stays one: the file it leads to is replaced. The list holds the
// user's folders: a new one is made 0600, an old one keeps its mode. It is read
// through ZFileReader: a list that is no regular file or larger than 4 MiB
// counts as one that cannot be read (nor changed).
class ZBookmarkFile
{
public:
    struct Bookmark
    {
        QString name;
        QString path;
    };

    explicit ZBookmarkFile(const QString &path);

    QString path() const;
    QString tempPath() const;

    // The lines that are bookmarks (a "||" after at least one character), in file
    // order; false, leaving out untouched, when the list cannot be read.
    bool read(QList<Bookmark> *out) const;

    // The list can be opened for reading and writing (created if missing).
    bool canChange() const;

    // A line of the list has exactly this name; also true when the list cannot be
    // opened for reading and writing (the name then counts as taken).
    bool contains(const QString &name) const;

    // Every line named oldName becomes newName||newPath; without such a line the
    // bookmark is appended. An empty oldName matches no line, so adding keeps the
    // lines the list does not show (those that start with "||") as they are.
    // False when the list could not be written.
    bool edit(const QString &oldName, const QString &newName, const QString &newPath);

    // Drops every line named name.
    bool remove(const QString &name);

    // Splits a line that is a bookmark; false for the others.
    static bool split(const QByteArray &line, Bookmark *bookmark);

    // The name part of a line is the text before its first "||", or the whole line;
    // an empty line has none and matches nothing, nor does an empty name.
    static bool hasName(const QByteArray &line, const QString &name);

private:
    bool openLines(QList<QByteArray> *lines) const;
    bool replace(const QList<QByteArray> &lines) const;

    QString m_path;
};
