#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Stands in for pmtool, which desktops lack: a script that appends the arguments
// of each call as one line to a log file, for the test to read back.
class RecordingPmtool
{
public:
    RecordingPmtool(const QString &script, const QString &log)
        : m_script(script)
        , m_log(log)
    {
    }

    bool install() const
    {
        QFile pmtool(m_script);
        if (!pmtool.open(QIODevice::WriteOnly))
            return false;
        pmtool.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_log.toUtf8() + "'\n");
        pmtool.close();
        return pmtool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QStringList lines() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void clear() const { QFile::remove(m_log); }

private:
    QString m_script;
    QString m_log;
};
