#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary folder in which a test lays out its file tree by relative paths.
struct TempTree
{
    QTemporaryDir tmp;

    QString path(const QString &rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(path(rel));
        return path(rel);
    }

    // A file that cannot be written leaves nothing sound to test against.
    QString write(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write(bytes);
        return f.fileName();
    }
};
