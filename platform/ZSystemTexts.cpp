/*
 * Looks a number up in a table of causes and gives the text told for that cause, or the C
 * library's when there is none. The two tables map numbers to the enum, whose values index one
 * array shared by errors and signals.
 */
#include "ZSystemTexts.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
using T = ZSystemTexts;

struct Cause
{
    int number;
    T::Text text;
};

const Cause errorCauses[] = {
    {ENOENT, T::NoEntry},        {EACCES, T::NoAccess},      {ENOTDIR, T::NotFolder},
    {ELOOP, T::LinkLoop},        {ENAMETOOLONG, T::NameTooLong}, {EMFILE, T::TooManyFiles},
    {ENFILE, T::TooManyFiles},   {ENOMEM, T::NoMemory},      {ENOEXEC, T::NotProgram},
    {E2BIG, T::ArgumentsTooLong}, {EAGAIN, T::TryAgain},     {EIO, T::InputOutput},
};
const Cause signalCauses[] = {
    {SIGKILL, T::Killed},  {SIGTERM, T::Terminated}, {SIGSEGV, T::SegmentationFault}, {SIGABRT, T::Aborted},
    {SIGINT, T::Interrupted}, {SIGHUP, T::HungUp},  {SIGPIPE, T::BrokenPipe},
};

std::array<QString, T::Count> &texts()
{
    // Starts as empty strings, so nothing counts as told until setText() runs.
    static std::array<QString, T::Count> told;
    return told;
}

template<size_t N>
QString toldFor(const Cause (&causes)[N], int number)
{
    for (const Cause &c : causes) {
        if (c.number == number)
            return texts()[c.text];
    }
    return {};
}
}

QString ZSystemTexts::error(int errnum)
{
    const QString told = toldFor(errorCauses, errnum);
    // Empty covers both a number missing from the table and a cause whose text was not told;
    // either falls back to strerror().
    return told.isEmpty() ? QString::fromLocal8Bit(std::strerror(errnum)) : told;
}

QString ZSystemTexts::signal(int signo)
{
    const QString told = toldFor(signalCauses, signo);
    return told.isEmpty() ? QString::fromLocal8Bit(strsignal(signo)) : told;
}

void ZSystemTexts::setText(Text which, const QString &text)
{
    if (which >= 0 && which < Count && !text.isEmpty())
        texts()[which] = text;
}
