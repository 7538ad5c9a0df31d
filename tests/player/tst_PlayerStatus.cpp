// MPlayer's output as the real player writes it (status lines ended by "\r",
// terminal messages written over the line above), read into the status shown.

#include "PlayerStatus.h"

#include <QTest>

#include <sys/wait.h>

namespace {
const QByteArray intro = "MPlayer UNKNOWN-12 (C) 2000-2023 MPlayer Team\n\nPlaying /m/Tone 440 Hz.wav.\n"
                         "Audio only file format detected.\nStarting playback...\n";
QByteArray statusLine(const char *position, const char *length = "20.0")
{
    return QByteArray("A:  ") + position + " (" + position + ") of " + length + " (" + length + ")  0.0% \x1b[J\r";
}
QByteArray message(const QByteArray &text) { return "\x1b[A\r\x1b[K" + text + "\n"; }
const QByteArray pauseMessage = message("  =====  PAUSE  =====");
}

class tst_PlayerStatus : public QObject
{
    Q_OBJECT
private slots:
    void readsTheOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("resumeSentAfter"); // "pause\n" written after the first half
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("muted");

        QTest::newRow("nothing yet") << QByteArray() << false << "Starting - --:--" << -1 << false;
        QTest::newRow("opening") << QByteArray("Playing a.avi.\n") << false << "a.avi - Opening - --:--" << -1 << false;
        QTest::newRow("playing") << intro + statusLine("0.4") + statusLine("12.3") << false
                                 << "Tone 440 Hz.wav - Playing - 0:12 / 0:20" << -1 << false;
        QTest::newRow("paused") << intro + statusLine("1.9") + pauseMessage << false
                                << "Tone 440 Hz.wav - Paused - 0:01 / 0:20" << -1 << false;
        QTest::newRow("seek while paused stays paused")
            << intro + statusLine("1.9") + pauseMessage + statusLine("11.9") + message("Position: 60 %") << false
            << "Tone 440 Hz.wav - Paused - 0:11 / 0:20" << -1 << false;
        QTest::newRow("resumed: the pause message is taken away")
            << intro + pauseMessage + statusLine("0.4") + "\x1b[A\r\x1b[K\n" + statusLine("0.5") << false
            << "Tone 440 Hz.wav - Playing - 0:00 / 0:20" << -1 << false;
        QTest::newRow("resumed: status lines after the pause key")
            << intro + "\n  =====  PAUSE  =====\r" + statusLine("3.0") << true
            << "Tone 440 Hz.wav - Playing - 0:03 / 0:20" << -1 << false;
        QTest::newRow("volume and mute") << intro + message("Volume: 94 %") + message("Mute: enabled") << false
                                         << "Tone 440 Hz.wav - Playing - --:--" << 94 << true;
        QTest::newRow("mute off again") << intro + message("Mute: enabled") + message("Mute: disabled") << false
                                        << "Tone 440 Hz.wav - Playing - --:--" << -1 << false;
        QTest::newRow("video status line") << QByteArray("Playing v.avi.\nStarting playback...\n"
                                                         "V:  75.2   1880/1880  2%  1%  0.0% 0 0 \r")
                                           << false << "v.avi - Playing - 1:15" << -1 << false;
        QTest::newRow("an hour and more") << intro + statusLine("3725.0", "7200.0") << false
                                          << "Tone 440 Hz.wav - Playing - 1:02:05 / 2:00:00" << -1 << false;
        QTest::newRow("next file starts afresh")
            << intro + statusLine("5.0") + message("Mute: enabled") + "Playing /m/b.wav.\n" << false
            << "b.wav - Opening - --:--" << -1 << true;
        QTest::newRow("garbage") << QByteArray("A: x\rV:\rVolume: loud %\n\x1b[\x1b") << false
                                 << "Starting - --:--" << -1 << false;
    }
    void readsTheOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, resumeSentAfter);
        QFETCH(QString, summary);
        QFETCH(int, volume);
        QFETCH(bool, muted);
        // Fed byte by byte and all at once, the output reads the same.
        for (qsizetype piece : {qsizetype(1), output.size() + 1}) {
            PlayerStatus status;
            const qsizetype half = resumeSentAfter ? output.indexOf("A:  ") : output.size();
            for (qsizetype i = 0; i < half; i += piece)
                status.feed(output.mid(i, qMin(piece, half - i)));
            if (resumeSentAfter)
                status.pauseSent();
            for (qsizetype i = half; i < output.size(); i += piece)
                status.feed(output.mid(i, qMin(piece, output.size() - i)));
            QCOMPARE(status.summary(), summary);
            QCOMPARE(status.volume(), volume);
            QCOMPARE(status.muted(), muted);
            QVERIFY(status.endMessage().isEmpty());
        }
    }

    void endMessages_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("waitStatus");
        QTest::addColumn<int>("startError");
        QTest::addColumn<QString>("message");
        QTest::newRow("end of file") << intro + statusLine("19.9") + "\n\nExiting... (End of file)\n" << W_EXITCODE(0, 0)
                                     << 0 << "End of file.";
        QTest::newRow("not a media file") << QByteArray("Playing notes.txt.\n\n\nExiting... (End of file)\n")
                                          << W_EXITCODE(0, 0) << 0 << "Not a media file, or it cannot be read.";
        // MPlayer's own lines for a sound file on a machine without a sound device.
        QTest::newRow("no sound device")
            << QByteArray("Playing tone.wav.\nSelected audio codec: [pcm] afm: pcm (Uncompressed PCM)\n"
                          "Failed to initialize audio driver 'alsa'\nCould not open/initialize audio device -> no sound.\n"
                          "Audio: no sound\nVideo: no video\n\n\nExiting... (End of file)\n")
            << W_EXITCODE(0, 0) << 0 << "No sound device could be opened.";
        QTest::newRow("quit") << intro + "\nExiting... (Quit)\n" << W_EXITCODE(0, 0) << 0 << "The player has quit.";
        QTest::newRow("killed") << intro << W_EXITCODE(0, SIGKILL) << 0 << "The player was killed (Killed).";
        QTest::newRow("could not be started") << QByteArray() << W_EXITCODE(127, 0) << ENOENT
                                              << "The player could not be started: No such file or directory.";
        QTest::newRow("other reason") << intro + "Exiting... (Fatal error)\n" << W_EXITCODE(1, 0) << 0
                                      << "The player has ended: Fatal error.";
        QTest::newRow("status") << QByteArray() << W_EXITCODE(3, 0) << 0 << "The player has ended with status 3.";
    }
    void endMessages()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, waitStatus);
        QFETCH(int, startError);
        QFETCH(QString, message);
        PlayerStatus status;
        status.feed(output);
        QVERIFY(status.endMessage().isEmpty());
        status.setEnded(waitStatus, startError);
        QCOMPARE(status.endMessage(), message);
        QCOMPARE(status.stateText(), QString("Stopped"));
    }

    // A line that never ends does not make the status grow without bound.
    void longLine()
    {
        PlayerStatus status;
        for (int i = 0; i < 1000; ++i)
            status.feed(QByteArray(1000, 'x'));
        status.feed("\r" + statusLine("7.0"));
        QCOMPARE(status.position(), 7.0);
    }
};

QTEST_APPLESS_MAIN(tst_PlayerStatus)
#include "tst_PlayerStatus.moc"
