#pragma once

#include <QByteArray>

// Diagnostics for one of the standard streams that never wait for the reader:
// what the stream cannot take at once (a pipe nobody reads, a stopped terminal)
// is dropped and counted, so the window and the player never stall on it.
class DiagnosticOutput
{
public:
    explicit DiagnosticOutput(int fd);

    // The front-end's standard output and standard error.
    static DiagnosticOutput &standardOutput();
    static DiagnosticOutput &standardError();

    void write(const QByteArray &bytes);
    qint64 dropped() const { return m_dropped; }

    // Says on standard error, once, how much of standard output was dropped.
    static void reportDropped();

private:
    int m_fd;
    qint64 m_dropped = 0;
};
