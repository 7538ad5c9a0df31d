#pragma once

#include "ZConfig.h"

#include <QString>

// The launcher's configuration file in its program folder, opened afresh by each
// operation and closed when the object goes. The launcher never writes it.
// Values come back as the file's bytes, one character per byte: commands go to the
// shell as those bytes, and texts shown on screen are decoded from UTF-8.
class LauncherConfig
{
public:
    // flag is the configuration class's second argument (true only while the
    // per-tab-menu build loads a list).
    explicit LauncherConfig(const QString &programDir, bool flag = false);

    // "%1/<file>" with %1 the program folder, which already ends in "/".
    static QString path(const QString &programDir);

    // Only a regular file of at most ZFileReader::LauncherLimit bytes is read; a
    // FIFO, a device or a larger file reads as empty, and this says why for the
    // user (empty when the file was read or is missing).
    static QString problem(const QString &programDir);

    // The value as stored ("" when missing).
    QString raw(const QString &group, const QString &key) const;
    // The value decoded from UTF-8, for everything shown on screen.
    QString text(const QString &group, const QString &key) const;
    // The value as a file name: the stored bytes name the file.
    QString fileName(const QString &group, const QString &key) const;
    // The value as a number, 2 when missing.
    int number(const QString &group, const QString &key) const;

    static QString decode(const QString &raw);

private:
    ZConfig m_config;
};
