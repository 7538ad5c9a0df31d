/*
 * Sends descriptor 1 to a temporary file until the first text() call or destruction; later calls
 * read the same file again.
 */
#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

// Standard output of this process, caught in a file while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        m_file.open();
        std::fflush(stdout);
        m_saved = dup(1);
        dup2(m_file.handle(), 1);
    }
    ~StdoutCapture() { text(); }
    QByteArray text()
    {
        if (m_saved >= 0) {
            // Buffered output must reach the file before descriptor 1 is switched back.
            std::fflush(stdout);
            dup2(m_saved, 1);
            close(m_saved);
            m_saved = -1;
        }
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
