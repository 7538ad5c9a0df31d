#pragma once

#include "TestFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <ftw.h>
#include <stdio.h>

// A temporary folder in which a test lays out its file tree by relative paths.
struct TempTree
{
    QTemporaryDir tmp;

    // QTemporaryDir cannot remove names that are not UTF-8: remove by bytes first.
    ~TempTree() { removeAll(); }

    // Empties the folder, odd names included; the folder itself goes too.
    void removeAll() const
    {
        if (!tmp.isValid())
            return;
        ::nftw(QFile::encodeName(tmp.path()).constData(),
               [](const char *p, const struct stat *, int, struct FTW *) { return ::remove(p), 0; }, 32,
               FTW_DEPTH | FTW_PHYS);
    }

    QString path(const QString &rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(path(rel));
        return path(rel);
    }

    // A file that cannot be written leaves nothing sound to test against.
    QString write(const QString &rel, const QByteArray &bytes) const
    {
        if (!TestFile::write(path(rel), bytes))
            qFatal("cannot write %s", qPrintable(path(rel)));
        return path(rel);
    }
};
