/*
 * Turns the player's printed output into playback state and the texts that describe it. Bytes
 * enter through feed and feedError, split cuts them into lines, and takeLine passes the ID_ and
 * ANS_ lines on to takeIdentify and takeAnswer. Answers are matched against the queue that queried
 * fills, so questions must be recorded there in the order they are sent. The bool results travel
 * back up through split to tell the caller whether something changed. setEnded records how the
 * process finished, and endMessage and stateText then go by that.
 */
#include "PlayerStatus.h"

#include "VantorTexts.h"
#include "ZOneLine.h"
#include "ZSystemTexts.h"

#include <algorithm>
#include <cmath>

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
        // The "[" has to be skipped first, since it lies in the range of final characters itself.
        // The inner loop stops on the final character and the outer ++i steps over it, so ESC [ K
        // followed by "Playing" leaves "Playing". An escape without "[" is dropped alone; a
        // sequence that never ends takes the rest of the line with it.
        if (i + 1 < line.size() && line.at(i + 1) == '[') {
            i += 2;
            while (i < line.size() && !(line.at(i) >= '@' && line.at(i) <= '~'))
                ++i;
        }
    }
    return text;
}

// The result tells whether the token was a number, not whether it was stored: a negative or
// non-finite one leaves *seconds as it was.
bool toSeconds(const QByteArray &token, double *seconds)
{
    bool ok = false;
    const double value = token.toDouble(&ok);
    if (ok && std::isfinite(value) && value >= 0)
        *seconds = value;
    return ok;
}

// MPlayer's -identify names for what it ended on; NONE (a bad command line)
// names nothing, so the exit status tells.
QByteArray exitReasonOf(const QByteArray &id)
{
    if (id == "NONE")
        return {};
    if (id == "EOF")
        return "End of file";
    if (id == "QUIT")
        return "Quit";
    if (id == "ERROR")
        return "Fatal error";
    return id;
}
}

// takeAnswer compares against these same names; a name added here needs a branch there, or its
// answer is consumed without effect.
const QList<QByteArray> &PlayerStatus::polledProperties()
{
    static const QList<QByteArray> names{"time_pos", "length", "pause", "volume", "mute"};
    return names;
}

// Both "\n" and "\r" end a line. An unfinished line waits in lines.partial for the next call, so
// "ANS_pau" followed by "se=yes\n" is taken as one line. Each stream needs its own Lines, or their
// halves would mix.
template<typename Take>
bool PlayerStatus::split(Lines &lines, const QByteArray &bytes, Take take)
{
    bool changed = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        const QByteArray line = lines.partial + bytes.mid(start, i - start);
        // Either the start of this line was already dropped by an earlier call, or the line became
        // too long within this one.
        const bool overlong = lines.overlong || line.size() > maxLine;
        lines.partial.clear();
        lines.overlong = false;
        start = i + 1;
        if (!overlong)
            changed |= take(withoutControls(line));
    }
    // A line this long is no message of the player's: it is passed over up to its end.
    if (!lines.overlong)
        lines.partial += bytes.mid(start);
    // Dropping the text keeps memory bounded when no line end comes; the flag makes the next line
    // end discard the remainder instead of taking it for a message.
    if (lines.partial.size() > maxLine) {
        lines.partial.clear();
        lines.overlong = true;
    }
    return changed;
}

bool PlayerStatus::feed(const QByteArray &bytes)
{
    return split(m_out, bytes, [this](const QByteArray &line) { return takeLine(line); });
}

bool PlayerStatus::feedError(const QByteArray &bytes)
{
    return split(m_err, bytes, [this](const QByteArray &line) { return takeErrorLine(line); });
}

void PlayerStatus::queried(const QList<QByteArray> &properties)
{
    m_pending += properties;
}

void PlayerStatus::startFile(const QByteArray &name)
{
    // Clears what belongs to the previous file. Volume, mute and the pending questions outlive a
    // change of file and stay. A time of -1 and an aspect or size of 0 mean unknown.
    m_file = name;
    m_title.clear();
    m_artist.clear();
    m_started = m_video = m_paused = m_noSoundDevice = false;
    m_position = m_length = -1;
    m_aspect = 0;
    m_videoWidth = m_videoHeight = 0;
}

bool PlayerStatus::takeLine(const QByteArray &raw)
{
    // MPlayer prints "Playing <name>.\n" in one go, so the lines after a
    // "Playing" line without its final "." are the rest of the name.
    if (m_nameLines > 0) {
        // The count limits how many lines a name may swallow if the closing "." never comes.
        // "Playing a", then "b." gives "a", then "a\nb." and, after the chop, "a\nb".
        --m_nameLines;
        m_file += '\n' + raw;
        if (raw.endsWith('.')) {
            m_file.chop(1);
            m_nameLines = 0;
        }
        return true;
    }
    const QByteArray line = raw.trimmed();
    if (line.isEmpty())
        return false;
    if (raw.startsWith("Playing ")) {
        // The name is cut from raw rather than the trimmed line, so spaces in it survive. "Playing
        // song.mp3." has 17 characters: 8 are skipped, and 17 - 9 = 8 remain, "song.mp3".
        if (raw.endsWith('.')) {
            startFile(raw.mid(8, raw.size() - 9));
        } else {
            startFile(raw.mid(8));
            m_nameLines = maxNameLines;
        }
        return true;
    }
    if (line == "Starting playback...") {
        m_started = true;
        return true;
    }
    // The first "=" separates, so a value may contain more of them. For "ANS_length=12.00" it is
    // at 10, giving the 6 characters "length"; the lower bounds below rule out an empty name.
    const qsizetype equals = line.indexOf('=');
    if (line.startsWith("ANS_") && equals > 4)
        return takeAnswer(line.mid(4, equals - 4), line.mid(equals + 1));
    if (line.startsWith("ID_") && equals > 3)
        return takeIdentify(line.mid(3, equals - 3), line.mid(equals + 1));
    if (line.startsWith("Exiting... (") && line.endsWith(')')) {
        // Overwrites a reason taken from ID_EXIT, whereas takeIdentify leaves an existing one
        // alone, so this text wins in whichever order the two lines arrive.
        m_exitReason = line.mid(12, line.size() - 13);
        return true;
    }
    return false;
}

bool PlayerStatus::takeErrorLine(const QByteArray &raw)
{
    const QByteArray line = raw.trimmed();
    if (line.startsWith("Could not open/initialize audio device")) {
        m_noSoundDevice = true;
        return true;
    }
    if (line.startsWith("[MENU] Can't open menu config file") || line.startsWith("Menu init failed")) {
        m_menuFailed = true;
        return true;
    }
    return false;
}

bool PlayerStatus::takeIdentify(const QByteArray &name, const QByteArray &value)
{
    if (name == "LENGTH")
        return toSeconds(value, &m_length);
    if (name == "VIDEO_ID") {
        m_video = true;
        return true;
    }
    // MPlayer tells the aspect once the decoder knows it (0.0000 before), and
    // the frame size; the aspect counts where it is known.
    if (name == "VIDEO_ASPECT")
        return toSeconds(value, &m_aspect);
    // A size that is not a positive number is stored as 0, which videoAspect treats as unknown.
    if (name == "VIDEO_WIDTH" || name == "VIDEO_HEIGHT") {
        bool ok = false;
        const int pixels = value.toInt(&ok);
        (name == "VIDEO_WIDTH" ? m_videoWidth : m_videoHeight) = ok && pixels > 0 ? pixels : 0;
        return ok;
    }
    if (name == "EXIT") {
        if (!m_exitReason.isEmpty())
            return false;
        m_exitReason = exitReasonOf(value);
        return true;
    }
    // Clip info comes in pairs: ID_CLIP_INFO_NAMEn=Title, ID_CLIP_INFO_VALUEn=...
    if (name.startsWith("CLIP_INFO_NAME")) {
        // Kept for the value line that follows; the value is paired with the last name seen,
        // without comparing the numbers n.
        m_clipInfoName = value;
        return false;
    }
    if (name.startsWith("CLIP_INFO_VALUE")) {
        const QString text = ZOneLine::text(QString::fromUtf8(value).trimmed());
        if (m_clipInfoName.compare("Title", Qt::CaseInsensitive) == 0 || m_clipInfoName.compare("Name", Qt::CaseInsensitive) == 0)
            m_title = text;
        else if (m_clipInfoName.compare("Artist", Qt::CaseInsensitive) == 0 || m_clipInfoName.compare("Author", Qt::CaseInsensitive) == 0)
            m_artist = text;
        else
            return false;
        return true;
    }
    return false;
}

bool PlayerStatus::takeAnswer(const QByteArray &name, const QByteArray &value)
{
    QByteArray property;
    if (name == "ERROR") {
        // An error does not name its property, so it counts as the answer to the oldest open
        // question.
        if (m_pending.isEmpty())
            return false;
        property = m_pending.takeFirst();
    } else {
        // Answers come in the order asked; one whose question is not the next
        // (a command the user typed to the player, say) is passed over.
        const qsizetype at = m_pending.indexOf(name);
        if (at < 0)
            return false;
        // Questions before the match are given up as unanswered: with time_pos, length and pause
        // open, an answer for pause removes all three.
        m_pending.remove(0, at + 1);
        property = name;
    }
    const bool known = name != "ERROR";
    if (property == "time_pos") {
        const double before = m_position;
        m_position = -1;
        if (known)
            toSeconds(value, &m_position);
        // A change is reported per whole second, as the position is displayed: 12.3 to 12.9 is
        // none, 12.9 to 13.0 is one. Unknown (-1) to 0.2 counts too.
        return std::floor(before) != std::floor(m_position);
    }
    if (property == "length") {
        const double before = m_length;
        // Unlike the position, the length survives an error, so one learned from ID_LENGTH is
        // kept.
        if (known)
            toSeconds(value, &m_length);
        return before != m_length;
    }
    if (property == "pause") {
        const bool before = m_paused;
        m_paused = known && value == "yes";
        return before != m_paused;
    }
    if (property == "volume") {
        const int before = m_volume;
        bool ok = false;
        const double v = value.toDouble(&ok);
        // Clamped before rounding so that the int conversion stays in range; 49.6 becomes 50, and
        // -1 stands for unknown.
        m_volume = known && ok && std::isfinite(v) ? int(std::lround(std::clamp(v, 0.0, 100.0))) : -1;
        return before != m_volume;
    }
    if (property == "mute") {
        const bool before = m_muted;
        m_muted = known && value == "yes";
        return before != m_muted;
    }
    return false;
}

void PlayerStatus::setEnded(int waitStatus, int startError)
{
    m_ended = true;
    m_waitStatus = waitStatus;
    m_startError = startError;
    m_paused = false;
    // Answers to these can no longer be expected from a player that has gone.
    m_pending.clear();
}

double PlayerStatus::videoAspect() const
{
    if (m_aspect > 0)
        return m_aspect;
    // Without a reported aspect the pixels are taken as square: 720 by 576 gives 1.25. 0 means
    // that neither is known.
    return m_videoWidth > 0 && m_videoHeight > 0 ? double(m_videoWidth) / m_videoHeight : 0;
}

bool PlayerStatus::endedAtEndOfFile() const
{
    // m_started is required because a file that could not be played can end with the same reason;
    // endMessage tells the two apart likewise.
    return m_ended && m_startError == 0 && !WIFSIGNALED(m_waitStatus) && m_exitReason == "End of file" && m_started;
}

QString PlayerStatus::fileName() const
{
    // Without a slash the index is -1, and mid(0) keeps the whole name.
    const qsizetype slash = m_file.lastIndexOf('/');
    return ZOneLine::text(QString::fromUtf8(m_file.mid(slash + 1)));
}

QString PlayerStatus::endMessage() const
{
    if (!m_ended)
        return {};
    // The start error goes first: a failed start also carries exit status 127, which would
    // otherwise be told as an ordinary end. A signal comes before any reason the player printed,
    // and the bare exit status is the last resort.
    if (m_startError != 0)
        return VantorTexts::text(IDS_PLAYER_NOT_STARTED).arg(ZSystemTexts::error(m_startError));
    if (WIFSIGNALED(m_waitStatus))
        return VantorTexts::text(IDS_PLAYER_KILLED).arg(ZSystemTexts::signal(WTERMSIG(m_waitStatus)));
    if (m_exitReason == "End of file")
        return m_started || m_file.isEmpty() ? VantorTexts::text(IDS_END_OF_FILE)
            : m_noSoundDevice                    ? VantorTexts::text(IDS_NO_SOUND_DEVICE)
                                                 : VantorTexts::text(IDS_NOT_MEDIA);
    if (m_exitReason == "Quit")
        return VantorTexts::text(IDS_PLAYER_QUIT);
    if (m_exitReason == "Fatal error")
        return VantorTexts::text(IDS_PLAYER_FAILED);
    if (!m_exitReason.isEmpty())
        return VantorTexts::text(IDS_PLAYER_ENDED_WHY).arg(QString::fromUtf8(m_exitReason));
    const int code = WIFEXITED(m_waitStatus) ? WEXITSTATUS(m_waitStatus) : 0;
    return code == 0 ? VantorTexts::text(IDS_PLAYER_ENDED)
                     : VantorTexts::text(IDS_PLAYER_ENDED_STATUS).arg(code);
}

QString PlayerStatus::stateText() const
{
    // Tested from the latest stage back, since m_file and m_started keep their values after the
    // end.
    if (m_ended)
        return VantorTexts::text(IDS_STATE_STOPPED);
    if (m_file.isEmpty())
        return VantorTexts::text(IDS_STATE_STARTING);
    if (!m_started)
        return VantorTexts::text(IDS_STATE_OPENING);
    return m_paused ? VantorTexts::text(IDS_STATE_PAUSED) : VantorTexts::text(IDS_STATE_PLAYING);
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
    // Written as a negation so that NaN is caught along with the negative "unknown" values.
    if (!(seconds >= 0))
        return QStringLiteral("--:--");
    // The cap keeps the conversion to an integer in range. 3725.9 becomes 3725, so h = 1, m = 62 %
    // 60 = 2 and s = 5, shown as "1:02:05"; 185 gives "3:05".
    const long long whole = std::llround(std::floor(std::min(seconds, 1e9)));
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}
