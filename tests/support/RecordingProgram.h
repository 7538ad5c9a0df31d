#pragma once

#include "TestFile.h"

#include <QFile>
#include <QList>
#include <QString>

// A program that records how it was called, for programs a desktop lacks (the
// text viewer, the desktop's opener): a /bin/sh script that appends the path it
// was run as ($0) and each argument, every word ended by a NUL byte, to a log.
// Bytes stay exact, so names that are not UTF-8 can be compared.
class RecordingProgram
{
public:
    RecordingProgram(const QString &script, const QString &log)
        : m_script(script)
        , m_log(log)
    {
    }

    QString script() const { return m_script; }

    bool install() const
    {
        QFile f(m_script);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" >> '" + m_log.toUtf8() + "'\n");
        f.close();
        return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Everything recorded so far; "<missing>" before the first call.
    QByteArray log() const { return TestFile::read(m_log); }
    void clear() const { QFile::remove(m_log); }

    // The log of one call with these words ($0 first).
    static QByteArray call(const QList<QByteArray> &words)
    {
        QByteArray out;
        for (const QByteArray &w : words)
            out += w + '\0';
        return out;
    }

private:
    QString m_script;
    QString m_log;
};
