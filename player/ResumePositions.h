#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where files were left, so that they start there next time: a small file of
// the user's, one "<seconds> <path in hex>" line per file, the latest first, at
// most maxFiles of them, readable by the user alone (0600). Every change
// replaces the file atomically; a file that
// is not a regular file or is larger than it could be is taken as empty.
class ResumePositions
{
public:
    static constexpr int maxFiles = 100;

    explicit ResumePositions(const QString &path);

    static QString defaultPath();

    // Seconds into file, or -1 when it was not left part-way.
    double positionOf(const QByteArray &file) const;
    void remember(const QByteArray &file, double seconds);
    void forget(const QByteArray &file);

private:
    struct Entry
    {
        QByteArray file;
        double seconds;
    };

    QList<Entry> read() const;
    void write(const QList<Entry> &entries) const;

    QString m_path;
};
