#pragma once

#include "ZMessages.h"

#include <QString>

// Counts, sizes, rates and times as the questions and the progress box say
// them, in the words of the message table. A counted message holds its forms
// separated by "|", each with %1 for the number: two forms are one and many
// ("%1 file|%1 files"), three the Russian rule of one, few and many
// ("%1 файл|%1 файла|%1 файлов").
class ZAmounts
{
public:
    static QString counted(MessageId forms, qint64 n);
    // The form of forms for n (the rule above); a text without "|" is its own form.
    static QString form(const QString &forms, qint64 n);
    // 512 B, 2.0 KB, 3.1 GB: binary units, one decimal from a kilobyte on.
    static QString size(qint64 bytes);
    // A size per second: "12.3 MB/s".
    static QString rate(qint64 bytesPerSecond);
    // 0:42, 12:05, 1:02:09.
    static QString duration(qint64 seconds);
};
