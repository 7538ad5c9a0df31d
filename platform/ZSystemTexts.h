#pragma once

#include <QString>

// What an error number or a signal is, in the interface's language: the causes
// the programs meet when they list folders and start programs have texts of
// their own, which a program with a language of its own tells at start
// (ZPlatformTexts); any other number, and every one before that, reads as the
// C library says it.
class ZSystemTexts
{
public:
    enum Text {
        NoEntry, NoAccess, NotFolder, LinkLoop, NameTooLong, TooManyFiles, NoMemory, NotProgram, ArgumentsTooLong,
        TryAgain, InputOutput,
        Killed, Terminated, SegmentationFault, Aborted, Interrupted, HungUp, BrokenPipe,
        Count
    };

    static QString error(int errnum);
    static QString signal(int signo);
    // An empty text keeps the one set before.
    static void setText(Text which, const QString &text);
};
