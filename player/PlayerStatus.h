#pragma once

#include <QByteArray>
#include <QString>

// What MPlayer says about its playback, read from its standard output: the file
// it plays ("Playing <file>."), the position and length from its status line
// ("A:  12.3 (12.3) of 25.0 (25.0)", "V:  12.3 ..."), its pause message, its
// volume and mute messages, and the reason it gives when it ends ("Exiting...
// (End of file)"). The output comes in pieces of any size; lines end in "\n" or,
// for the status line, "\r", and terminal control sequences are left aside.
class PlayerStatus
{
public:
    // Takes the next piece of output; true when something shown has changed.
    bool feed(const QByteArray &bytes);

    // The front-end has written "pause\n" (MPlayer prints nothing when it
    // resumes, only its status line again).
    void pauseSent();

    // The player ended with this wait status; startError is errno of a start
    // that failed (0 when it started).
    void setEnded(int waitStatus, int startError);

    QByteArray file() const { return m_file; }
    QString fileName() const;
    bool playing() const { return m_started; } // playback of the file began
    double position() const { return m_position; }  // seconds, -1 unknown
    double length() const { return m_length; }      // seconds, -1 unknown
    bool paused() const { return m_paused; }
    int volume() const { return m_volume; }         // percent, -1 not yet told
    bool muted() const { return m_muted; }
    QByteArray exitReason() const { return m_exitReason; }
    bool ended() const { return m_ended; }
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

    bool takeLine(const QByteArray &line, bool osdMessage);
    bool takeStatusLine(const QByteArray &line);

    QByteArray m_partial;
    bool m_overlong = false;
    QByteArray m_file;
    bool m_started = false;
    double m_position = -1;
    double m_length = -1;
    bool m_paused = false;
    bool m_resumeSent = false;
    int m_volume = -1;
    bool m_muted = false;
    bool m_noSoundDevice = false;
    QByteArray m_exitReason;
    bool m_ended = false;
    int m_waitStatus = 0;
    int m_startError = 0;
};
