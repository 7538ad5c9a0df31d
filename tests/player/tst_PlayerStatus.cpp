// MPlayer's output as the real player writes it: -identify lines, answers to
// get_property, its console chatter beside them, and its standard error, read
// into the status shown.

#include "PlayerStatus.h"
#include "SuitePaths.h"
#include "VantorTexts.h"

#include <QTest>

#include <sys/wait.h>

namespace {
// Gives a length but no position, pause state or volume, so a test that feeds just this shows
// which values have to come from answers.
const QByteArray intro = "MPlayer UNKNOWN-12 (C) 2000-2023 MPlayer Team\n\nPlaying /m/Tone 440 Hz.wav.\n"
                         "ID_AUDIO_ID=0\nAudio only file format detected.\nID_LENGTH=20.00\nStarting playback...\n";
// The answers to one round of PlayerStatus::polledProperties().
QByteArray answers(const char *position, const char *length, const char *pause, const char *volume, const char *mute)
{
    // A null value stands for a property the player does not have at the moment. The error line
    // carries no property name, so it can be matched to its question just by its place among the
    // answers.
    auto answer = [](const char *name, const char *value) {
        return value ? QByteArray("ANS_") + name + '=' + value + '\n' : QByteArray("ANS_ERROR=PROPERTY_UNAVAILABLE\n");
    };
    // The order has to be that of PlayerStatus::polledProperties(), or an error line would be
    // counted for the wrong property.
    return answer("time_pos", position) + answer("length", length) + answer("pause", pause) + answer("volume", volume)
        + answer("mute", mute);
}
// Ends in a carriage return, not a line feed, as the player redraws this line in place.
QByteArray statusLine(const char *position, const char *length = "20.0")
{
    return QByteArray("A:  ") + position + " (" + position + ") of " + length + " (" + length + ")  0.0% \x1b[J\r";
}
// Moves the cursor up a line, clears that line and writes the text over it, so the text does not
// stand at the start of the raw line.
QByteArray message(const QByteArray &text) { return "\x1b[A\r\x1b[K" + text + "\n"; }
const QByteArray pauseMessage = message("  =====  PAUSE  =====");
}

// The row tests feed recorded output to a PlayerStatus and compare the texts it makes. Answers
// count just for questions announced through queried(), and an end message appears after
// setEnded().
class tst_PlayerStatus : public QObject
{
    Q_OBJECT
private slots:
    // The texts compared are those of English.lng.
    void initTestCase()
    {
        VantorTexts::load(SuitePaths::programs(QStringLiteral("/vantor/")), QStringLiteral("English.lng"));
    }

    void readsTheOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("rounds"); // rounds of questions asked before
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("muted");

        QTest::newRow("nothing yet") << QByteArray() << 0 << "Starting - --:--" << -1 << false;
        QTest::newRow("opening") << QByteArray("Playing a.avi.\n") << 0 << "a.avi - Opening - --:--" << -1 << false;
        // The 20.00 of ID_LENGTH shows as 0:20, while the position stays --:-- until an answer
        // brings it. A volume of -1 means not known yet.
        QTest::newRow("length from -identify") << intro << 0 << "Tone 440 Hz.wav - Playing - --:-- / 0:20" << -1 << false;
        // Times are cut to whole seconds, 12.3 giving 0:12, but the volume is rounded, 90.909088
        // giving 91.
        QTest::newRow("playing") << intro + answers("12.300000", "20.000000", "no", "90.909088", "no") << 1
                                 << "Tone 440 Hz.wav - Playing - 0:12 / 0:20" << 91 << false;
        // 1.9 seconds show as 0:01, which rounding would make 0:02.
        QTest::newRow("paused, muted") << intro + answers("1.9", "20.0", "yes", "94.0", "yes") << 1
                                       << "Tone 440 Hz.wav - Paused - 0:01 / 0:20" << 94 << true;
        QTest::newRow("the latest answers count")
            << intro + answers("1.9", "20.0", "yes", "94.0", "yes") + answers("11.9", "20.0", "no", "50.0", "no") << 2
            << "Tone 440 Hz.wav - Playing - 0:11 / 0:20" << 50 << false;
        // No question was asked, so the pause, volume and mute messages must leave the state at
        // Playing and the volume at -1.
        QTest::newRow("console chatter is not believed")
            << intro + statusLine("12.3") + pauseMessage + message("Volume: 94 %") + message("Mute: enabled") << 0
            << "Tone 440 Hz.wav - Playing - --:-- / 0:20" << -1 << false;
        // The fourth answer is the error, so the volume stays unknown, and the fifth is still read
        // as the mute state.
        QTest::newRow("an error answer is its own question's")
            << intro + answers("5.0", "20.0", "no", nullptr, "yes") << 1 << "Tone 440 Hz.wav - Playing - 0:05 / 0:20"
            << -1 << true;
        QTest::newRow("answers nobody asked for") << intro + answers("5.0", "20.0", "yes", "10", "yes") << 0
                                                  << "Tone 440 Hz.wav - Playing - --:-- / 0:20" << -1 << false;
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds; from an hour on, the minutes get two
        // digits.
        QTest::newRow("an hour and more") << intro + answers("3725.0", "7200.0", "no", "10", "no") << 1
                                          << "Tone 440 Hz.wav - Playing - 1:02:05 / 2:00:00" << 10 << false;
        // The name runs on over the line break up to the closing full stop, loses its folder and
        // shows the break as an arrow.
        QTest::newRow("a line break in the name")
            << QByteArray("Playing /m/a\nb.wav.\nStarting playback...\n") << 0
            << QString::fromUtf8("a\u21b5b.wav - Playing - --:--") << -1 << false;
        // Position, length and pause belong to the old file and are dropped; volume 10 and mute
        // belong to the player and stay.
        QTest::newRow("next file starts afresh")
            << intro + answers("5.0", "20.0", "yes", "10", "yes") + "Playing /m/b.wav.\n" << 1
            << "b.wav - Opening - --:--" << 10 << true;
        // Empty names, a value that is no number and an escape sequence cut short must change
        // nothing, even with a round of questions open.
        QTest::newRow("garbage") << QByteArray("ANS_\nANS_=\nID_=x\nANS_time_pos=x\x1b[\x1b") << 1
                                 << "Starting - --:--" << -1 << false;
    }
    void readsTheOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, rounds);
        QFETCH(QString, summary);
        QFETCH(int, volume);
        QFETCH(bool, muted);
        // Fed byte by byte and all at once, the output reads the same.
        for (qsizetype piece : {qsizetype(1), output.size() + 1}) {
            PlayerStatus status;
            // The questions have to be announced before the output is fed, or the answers in it
            // would be ignored.
            for (int r = 0; r < rounds; ++r)
                status.queried(PlayerStatus::polledProperties());
            // A piece of one byte cuts lines and escape sequences at each possible place; a piece
            // longer than the output feeds it in one go. Empty output is not fed at all.
            for (qsizetype i = 0; i < output.size(); i += piece)
                status.feed(output.mid(i, qMin(piece, output.size() - i)));
            QCOMPARE(status.summary(), summary);
            QCOMPARE(status.volume(), volume);
            QCOMPARE(status.muted(), muted);
            QVERIFY(status.endMessage().isEmpty());
        }
    }

    // Title and artist from -identify's clip info.
    void metadata()
    {
        PlayerStatus status;
        // Name and value come on separate lines and are paired by their number, so VALUE0 is the
        // title because NAME0 says so.
        status.feed("Playing m.mp3.\nID_CLIP_INFO_NAME0=Title\nID_CLIP_INFO_VALUE0=My Song\nID_CLIP_INFO_NAME1=Artist\n"
                    "ID_CLIP_INFO_VALUE1=The Band\nID_CLIP_INFO_NAME2=Album\nID_CLIP_INFO_VALUE2=Other\n");
        QCOMPARE(status.title(), QString("My Song"));
        QCOMPARE(status.artist(), QString("The Band"));
        status.feed("Playing n.mp3.\n");
        QVERIFY(status.title().isEmpty());
    }

    // The picture's shape: the frame size, until the aspect is known.
    void videoAspect()
    {
        PlayerStatus status;
        QCOMPARE(status.videoAspect(), 0.0);
        // An aspect of 0.0000 counts as not known, so the shape comes from the frame size: 64 /
        // 48, about 1.33.
        status.feed("Playing v.avi.\nID_VIDEO_ID=0\nID_VIDEO_ASPECT=0.0000\nID_VIDEO_WIDTH=64\nID_VIDEO_HEIGHT=48\n");
        QVERIFY(status.hasVideo());
        QCOMPARE(status.videoAspect(), 64.0 / 48);
        status.feed("ID_VIDEO_ASPECT=1.7778\n");
        QCOMPARE(status.videoAspect(), 1.7778);
        // A new file forgets the picture of the one before, so a sound file after a video has no
        // shape.
        status.feed("Playing a.wav.\n");
        QCOMPARE(status.videoAspect(), 0.0);
        QVERIFY(!status.hasVideo());
    }

    void endMessages_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<int>("waitStatus");
        QTest::addColumn<int>("startError");
        QTest::addColumn<QString>("message");
        QTest::newRow("end of file") << intro + "\n\nExiting... (End of file)\n" << QByteArray() << W_EXITCODE(0, 0)
                                     << 0 << "End of file.";
        // Without the "Exiting..." line the reason is taken from ID_EXIT.
        QTest::newRow("end of file, -identify only") << intro + "ID_EXIT=EOF\n" << QByteArray() << W_EXITCODE(0, 0)
                                                     << 0 << "End of file.";
        // The exit line is the same as for a file played to its end; what differs is that no
        // "Starting playback..." came before it.
        QTest::newRow("not a media file") << QByteArray("Playing notes.txt.\n\n\nExiting... (End of file)\n")
                                          << QByteArray() << W_EXITCODE(0, 0) << 0 << "Not a media file, or it cannot be read.";
        // MPlayer's own lines for a sound file on a machine without a sound device.
        QTest::newRow("no sound device")
            << QByteArray("Playing tone.wav.\nSelected audio codec: [pcm] afm: pcm (Uncompressed PCM)\n"
                          "Audio: no sound\nVideo: no video\n\n\nExiting... (End of file)\n")
            << QByteArray("No such audio driver 'nosuch'\nCould not open/initialize audio device -> no sound.\n")
            << W_EXITCODE(0, 0) << 0 << "No sound device could be opened.";
        QTest::newRow("quit") << intro + "\nExiting... (Quit)\n" << QByteArray() << W_EXITCODE(0, 0) << 0 << "The player has quit.";
        // The signal sits in the wait status, and the word in brackets is the system's name for
        // it.
        QTest::newRow("killed") << intro << QByteArray() << W_EXITCODE(0, SIGKILL) << 0 << "The player was killed (Killed).";
        // The start error decides here, not the status 127, which alone would read as an ordinary
        // exit status.
        QTest::newRow("could not be started") << QByteArray() << QByteArray() << W_EXITCODE(127, 0) << ENOENT
                                              << "The player could not be started: No such file or directory.";
        QTest::newRow("fatal error") << intro + "Exiting... (Fatal error)\n" << QByteArray() << W_EXITCODE(1, 0) << 0
                                     << "The player has ended: Fatal error.";
        QTest::newRow("fatal error, -identify only") << intro + "ID_EXIT=ERROR\n" << QByteArray() << W_EXITCODE(1, 0) << 0
                                                     << "The player has ended: Fatal error.";
        // NONE names no reason, so the message falls back to the exit status.
        QTest::newRow("no reason, -identify only") << intro + "ID_EXIT=NONE\n" << QByteArray() << W_EXITCODE(1, 0) << 0
                                                   << "The player has ended with status 1.";
        // A reason this MPlayer words otherwise is shown as it is.
        QTest::newRow("other reason") << intro + "Exiting... (Abandoned)\n" << QByteArray() << W_EXITCODE(1, 0) << 0
                                      << "The player has ended: Abandoned.";
        QTest::newRow("status") << QByteArray() << QByteArray() << W_EXITCODE(3, 0) << 0 << "The player has ended with status 3.";
    }
    void endMessages()
    {
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, errors);
        QFETCH(int, waitStatus);
        QFETCH(int, startError);
        QFETCH(QString, message);
        PlayerStatus status;
        status.feed(output);
        status.feedError(errors);
        // The output may already hold the reason, but there is no message before the end itself is
        // reported.
        QVERIFY(status.endMessage().isEmpty());
        // Comes last, as the message is made from the output, the error output, the wait status
        // and the start error together.
        status.setEnded(waitStatus, startError);
        QCOMPARE(status.endMessage(), message);
        QCOMPARE(status.stateText(), QString("Stopped"));
    }

    // A line that never ends does not make the status grow without bound.
    void longLine()
    {
        PlayerStatus status;
        status.feed(intro);
        status.queried(PlayerStatus::polledProperties());
        // A million bytes without a line end.
        for (int i = 0; i < 1000; ++i)
            status.feed(QByteArray(1000, 'x'));
        // The line feed ends the long line, so the answers start on lines of their own and must be
        // read as usual.
        status.feed("\n" + answers("7.0", "20.0", "no", "5", "no"));
        QCOMPARE(status.position(), 7.0);
    }
};

QTEST_APPLESS_MAIN(tst_PlayerStatus)
#include "tst_PlayerStatus.moc"
