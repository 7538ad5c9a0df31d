#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What MPlayer tells about its playback, from the player itself rather than its
// console chatter: the file it opens ("Playing <file>.", a name with line breaks
// spanning lines), what -identify says (length, clip info, whether there is a
// picture), "Starting playback...", the answers to get_property queries
// ("ANS_time_pos=12.3", "ANS_ERROR=..."), and the reason it gives when it ends.
// From its standard error it takes the missing sound device and a menu that
// could not be set up. Output comes in pieces of any size; lines end in "\n" or
// "\r", and terminal control sequences are left aside.
class PlayerStatus
{
public:
    // The properties asked for, in the order their answers come.
    static const QList<QByteArray> &polledProperties();

    // Takes the next piece of standard output; true when something shown changed.
    bool feed(const QByteArray &bytes);
    // The same for standard error.
    bool feedError(const QByteArray &bytes);

    // get_property was sent for these properties, in order: the next answers
    // (an ANS_ERROR included) are theirs.
    void queried(const QList<QByteArray> &properties);
    qsizetype unanswered() const { return m_pending.size(); }
    void dropQuestions() { m_pending.clear(); }

    // The player ended with this wait status; startError is errno of a start
    // that failed (0 when it started).
    void setEnded(int waitStatus, int startError);

    QByteArray file() const { return m_file; }
    // The file's own name, shown on one line (a line break as a mark).
    QString fileName() const;
    QString title() const { return m_title; }
    QString artist() const { return m_artist; }
    bool playing() const { return m_started; } // playback of the file began
    bool hasVideo() const { return m_video; }
    // Width over height of the picture as -identify tells it; 0 unknown.
    double videoAspect() const;
    double position() const { return m_position; } // seconds, -1 unknown
    double length() const { return m_length; }     // seconds, -1 unknown
    bool paused() const { return m_paused; }
    int volume() const { return m_volume; } // percent, -1 unknown
    bool muted() const { return m_muted; }
    bool noSoundDevice() const { return m_noSoundDevice; }
    bool menuFailed() const { return m_menuFailed; }
    QByteArray exitReason() const { return m_exitReason; }
    bool ended() const { return m_ended; }
    bool endedAtEndOfFile() const;
    // Why playback stopped, for the user; empty while the player runs.
    QString endMessage() const;
    // "Starting", "Opening", "Playing", "Paused" or "Stopped".
    QString stateText() const;
    // Position, and length when known: "0:12 / 0:20".
    QString positionText() const;
    // One line for the window's title: "<file> - <state> - <position>".
    QString summary() const;

    // "m:ss", or "h:mm:ss" from an hour on; "--:--" for an unknown time.
    static QString timeText(double seconds);

private:
    static constexpr qsizetype maxLine = 4096;
    static constexpr int maxNameLines = 16;

    // A stream cut into lines.
    struct Lines
    {
        QByteArray partial;
        bool overlong = false;
    };

    template<typename Take>
    static bool split(Lines &lines, const QByteArray &bytes, Take take);
    bool takeLine(const QByteArray &line);
    bool takeErrorLine(const QByteArray &line);
    bool takeIdentify(const QByteArray &name, const QByteArray &value);
    bool takeAnswer(const QByteArray &name, const QByteArray &value);
    void startFile(const QByteArray &name);

    Lines m_out;
    Lines m_err;
    QList<QByteArray> m_pending;
    QByteArray m_file;
    int m_nameLines = 0; // lines of a name with line breaks still to come, while > 0
    QString m_title;
    QString m_artist;
    QByteArray m_clipInfoName;
    bool m_started = false;
    bool m_video = false;
    double m_aspect = 0;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    double m_position = -1;
    double m_length = -1;
    bool m_paused = false;
    int m_volume = -1;
    bool m_muted = false;
    bool m_noSoundDevice = false;
    bool m_menuFailed = false;
    QByteArray m_exitReason;
    bool m_ended = false;
    int m_waitStatus = 0;
    int m_startError = 0;
};
