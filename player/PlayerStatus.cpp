#include "PlayerStatus.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/wait.h>

namespace {
constexpr char escape = '\x1b';

// The line without its terminal control sequences (ESC [ parameters final).
QByteArray withoutControls(const QByteArray &line)
{
    QByteArray text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != escape) {
            text += line.at(i);
            continue;
        }
        if (i + 1 < line.size() && line.at(i + 1) == '[') {
            i += 2;
            while (i < line.size() && !(line.at(i) >= '@' && line.at(i) <= '~'))
                ++i;
        }
    }
    return text.trimmed();
}

// MPlayer's terminal messages (pause, volume, mute) are written over the line
// above: cursor up, carriage return, "clear to end of line", text. The same
// with no text is how a message, the pause one included, is taken away.
bool isMessageLine(const QByteArray &line)
{
    qsizetype i = 0;
    while (line.mid(i, 3) == "\x1b[A")
        i += 3;
    return line.mid(i, 3) == "\x1b[K";
}

bool toSeconds(const QByteArray &token, double *seconds)
{
    bool ok = false;
    const double value = token.toDouble(&ok);
    if (ok && std::isfinite(value))
        *seconds = value;
    return ok;
}
}

bool PlayerStatus::feed(const QByteArray &bytes)
{
    bool changed = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        const QByteArray line = m_partial + bytes.mid(start, i - start);
        const bool overlong = m_overlong || line.size() > maxLine;
        m_partial.clear();
        m_overlong = false;
        start = i + 1;
        if (!overlong)
            changed |= takeLine(withoutControls(line), isMessageLine(line));
    }
    // A line this long is no message of the player's: it is passed over up to its end.
    if (!m_overlong)
        m_partial += bytes.mid(start);
    if (m_partial.size() > maxLine) {
        m_partial.clear();
        m_overlong = true;
    }
    return changed;
}

void PlayerStatus::pauseSent()
{
    if (m_paused)
        m_resumeSent = true;
}

bool PlayerStatus::takeLine(const QByteArray &line, bool osdMessage)
{
    if (line.isEmpty()) {
        if (!osdMessage || !m_paused)
            return false;
        m_paused = m_resumeSent = false;
        return true;
    }
    if (line.startsWith("Playing ") && line.endsWith('.')) {
        m_file = line.mid(8, line.size() - 9);
        m_started = m_paused = m_resumeSent = m_noSoundDevice = false;
        m_position = m_length = -1;
        return true;
    }
    if (line == "Starting playback...") {
        m_started = true;
        return true;
    }
    if (line.contains("=====  PAUSE  =====")) {
        const bool changed = !m_paused;
        m_paused = true;
        m_resumeSent = false;
        return changed;
    }
    if (line.startsWith("Volume: ") && line.endsWith('%')) {
        bool ok = false;
        const int volume = line.mid(8, line.size() - 9).trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_volume = volume;
        return true;
    }
    if (line == "Mute: enabled" || line == "Mute: disabled") {
        m_muted = line.endsWith("enabled");
        return true;
    }
    // With no sound device and no picture MPlayer has nothing to play and ends
    // at once, as it does for a file it cannot read.
    if (line == "Could not open/initialize audio device -> no sound.") {
        m_noSoundDevice = true;
        return false;
    }
    if (line.startsWith("Exiting... (") && line.endsWith(')')) {
        m_exitReason = line.mid(12, line.size() - 13);
        return true;
    }
    if (line.startsWith("A:") || line.startsWith("V:"))
        return takeStatusLine(line);
    return false;
}

bool PlayerStatus::takeStatusLine(const QByteArray &line)
{
    const QList<QByteArray> tokens = line.mid(2).simplified().split(' ');
    double position = m_position;
    if (tokens.isEmpty() || !toSeconds(tokens.first(), &position))
        return false;
    double length = m_length;
    const qsizetype of = tokens.indexOf("of");
    if (of >= 0 && of + 1 < tokens.size())
        toSeconds(tokens.at(of + 1), &length);
    bool changed = std::lround(position * 10) != std::lround(m_position * 10) || length != m_length;
    m_position = position;
    m_length = length;
    if (m_resumeSent && m_paused) {
        m_paused = m_resumeSent = false;
        changed = true;
    }
    return changed;
}

void PlayerStatus::setEnded(int waitStatus, int startError)
{
    m_ended = true;
    m_waitStatus = waitStatus;
    m_startError = startError;
    m_paused = false;
}

QString PlayerStatus::fileName() const
{
    const qsizetype slash = m_file.lastIndexOf('/');
    return QString::fromUtf8(m_file.mid(slash + 1));
}

QString PlayerStatus::endMessage() const
{
    if (!m_ended)
        return {};
    if (m_startError != 0)
        return QStringLiteral("The player could not be started: %1.").arg(QString::fromLocal8Bit(std::strerror(m_startError)));
    if (WIFSIGNALED(m_waitStatus))
        return QStringLiteral("The player was killed (%1).").arg(QString::fromLocal8Bit(strsignal(WTERMSIG(m_waitStatus))));
    if (m_exitReason == "End of file")
        return m_started || m_file.isEmpty() ? QStringLiteral("End of file.")
            : m_noSoundDevice                    ? QStringLiteral("No sound device could be opened.")
                                                 : QStringLiteral("Not a media file, or it cannot be read.");
    if (m_exitReason == "Quit")
        return QStringLiteral("The player has quit.");
    if (!m_exitReason.isEmpty())
        return QStringLiteral("The player has ended: %1.").arg(QString::fromUtf8(m_exitReason));
    const int code = WIFEXITED(m_waitStatus) ? WEXITSTATUS(m_waitStatus) : 0;
    return code == 0 ? QStringLiteral("The player has ended.")
                     : QStringLiteral("The player has ended with status %1.").arg(code);
}

QString PlayerStatus::stateText() const
{
    if (m_ended)
        return QStringLiteral("Stopped");
    if (m_file.isEmpty())
        return QStringLiteral("Starting");
    if (!m_started)
        return QStringLiteral("Opening");
    return m_paused ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

QString PlayerStatus::positionText() const
{
    const QString position = timeText(m_position);
    return m_length < 0 ? position : position + QStringLiteral(" / ") + timeText(m_length);
}

QString PlayerStatus::summary() const
{
    const QString state = stateText() + QStringLiteral(" - ") + positionText();
    return m_file.isEmpty() ? state : fileName() + QStringLiteral(" - ") + state;
}

QString PlayerStatus::timeText(double seconds)
{
    if (!(seconds >= 0))
        return QStringLiteral("--:--");
    const long long whole = std::llround(std::floor(std::min(seconds, 1e9)));
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}
