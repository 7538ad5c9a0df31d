// The status display beside the real MPlayer: after each command the window
// shows what MPlayer itself answers to get_property, asked here through the
// same pipe, whether or not the player prints its console chatter (-quiet).

#include "MediaFiles.h"
#include "MyZDialog.h"
#include "PlayerOptions.h"
#include "PlayerProcess.h"
#include "PlayerState.h"
#include "PlayerStatusView.h"
#include "RecordingPmtool.h"
#include "SuitePaths.h"
#include "VantorTexts.h"
#include "KeyDriver.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <unistd.h>

// Presses keys on a window joined to a running mplayer process and compares the window's texts and
// numbers with the player's own replies. Session joins the two: bytes from the player go to the
// window and also into buffers, where truth() looks for the reply to a question it wrote to
// pipeFd. initTestCase() has to succeed first, as it finds the program and writes the media files.
// pipeFd, menuMode and paused live outside the class, so ~Session() and init() reset them between
// test rows.
class tst_MPlayerStatus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Declared after m_tmp, because its initialiser takes paths from that folder.
    RecordingPmtool m_pmtool{m_tmp.filePath("pmtool"), m_tmp.filePath("pmtool.log")};
    QString m_mplayer;

    // The window and the real player on file, as vantor runs them.
    struct Session
    {
        MyZDialog window;
        PlayerProcess player;
        // Grows for the whole session and is never trimmed, so an offset into it stays valid while
        // truth() waits.
        QByteArray output;
        QByteArray errors;
        bool ended = false;

        bool start(const QString &mplayer, const QString &home, const QList<QByteArray> &args)
        {
            window.show();
            window.setPlayer(&player);
            // Slots run in the order they were connected. The window's come first, so once ended
            // is true or a reply is in output, the window's own slot has already been called with
            // it.
            QObject::connect(&player, &PlayerProcess::output, &window, &MyZDialog::playerOutput);
            QObject::connect(&player, &PlayerProcess::errorOutput, &window, &MyZDialog::playerErrorOutput);
            QObject::connect(&player, &PlayerProcess::ended, &window, &MyZDialog::playerEnded);
            QObject::connect(&player, &PlayerProcess::output, &player, [this](const QByteArray &b) { output += b; });
            QObject::connect(&player, &PlayerProcess::errorOutput, &player, [this](const QByteArray &b) { errors += b; });
            QObject::connect(&player, &PlayerProcess::ended, &player, [this] { ended = true; });
            PlayerOptions options;
            options.playerArgs = args;
            return player.start(QFile::encodeName(mplayer), options.playerArguments({}, {"-identify"}),
                                QFile::encodeName(home));
        }

        // What MPlayer answers now for property, asked the way the window asks.
        QByteArray truth(const QByteArray &property)
        {
            // Replies before this offset belong to earlier questions about the same property;
            // searching from the start would return an old value.
            const qsizetype mark = output.size();
            const QByteArray question = "pausing_keep_force get_property " + property + '\n';
            if (::write(pipeFd, question.constData(), size_t(question.size())) != question.size())
                return "(not sent)";
            const QByteArray answer = "ANS_" + property + '=';
            // qWait() runs the event loop, without which the output signal could not add anything
            // to the buffer.
            for (QDeadlineTimer t(5000); !t.hasExpired(); QTest::qWait(10)) {
                const qsizetype at = output.indexOf(answer, mark);
                const qsizetype end = at < 0 ? -1 : output.indexOf('\n', at);
                // True only for a complete line. With no reply yet both are -1; with
                // "ANS_volume=6" still lacking its line break, at is set but end is -1, so the
                // loop waits for the rest.
                if (end > at)
                    return output.mid(at + answer.size(), end - at - answer.size());
                // MPlayer's error line does not name the property, so it needs a search of its
                // own.
                if (output.indexOf("ANS_ERROR", mark) >= 0)
                    return "(error)";
            }
            return "(no answer)";
        }

        ~Session()
        {
            // The player has to be gone before the members go, since its signals write into
            // output, errors and ended.
            player.kill();
            player.waitForEnd(QDeadlineTimer(5000));
            if (pipeFd >= 0)
                ::close(pipeFd);
            // Marks the descriptor as closed, so that a later Session does not close the same
            // number again.
            pipeFd = -1;
        }
    };

    static QString stateShown(const Session &s) { return s.window.statusView()->stateText(); }

private slots:
    // The texts compared are those of English.lng.
    void initTestCase()
    {
        VantorTexts::load(SuitePaths::programs(QStringLiteral("/vantor/")), QStringLiteral("English.lng"));
        m_mplayer = QStandardPaths::findExecutable("mplayer");
        // A failure here stops the whole run: Qt Test runs no test function after a failed
        // initTestCase().
        QVERIFY2(!m_mplayer.isEmpty(), "mplayer is not installed (scripts/setup.sh installs it)");
        QVERIFY(MediaFiles::writeVideo(m_tmp.filePath("video.y4m"), 30));
        QVERIFY(MediaFiles::writeTaggedAudio(m_tmp.filePath("song.mp3"), 30, "My Song", "The Band"));
        QDir(m_tmp.path()).mkpath("home");
    }

    void init()
    {
        menuMode = 0;
        paused = 0;
    }

    // One key on a playing file; afterwards the window shows what get_property says.
    void statusMatchesTheProperties_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArrayList>("extra");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("pausedAfter");
        const QByteArrayList quiet{"-quiet"};
        // Six keys with and without -quiet give twelve rows.
        for (const QByteArrayList &extra : {QByteArrayList(), quiet}) {
            const QByteArray tag = extra.isEmpty() ? "" : " -quiet";
            // Key_Enter and Key_Return are different keys: this one leaves the file playing, while
            // Key_Return below pauses it.
            QTest::newRow("osd" + tag) << "video.y4m" << extra << int(Qt::Key_Enter) << false;
            QTest::newRow("frame step" + tag) << "video.y4m" << extra << int(Qt::Key_F3) << true;
            QTest::newRow("pause" + tag) << "song.mp3" << extra << int(Qt::Key_Return) << true;
            QTest::newRow("mute" + tag) << "song.mp3" << extra << int(Qt::Key_F25) << false;
            QTest::newRow("volume down" + tag) << "song.mp3" << extra << int(Qt::Key_PageDown) << false;
            QTest::newRow("seek" + tag) << "song.mp3" << extra << int(Qt::Key_Down) << false;
        }
    }
    void statusMatchesTheProperties()
    {
        QFETCH(QString, file);
        QFETCH(QByteArrayList, extra);
        QFETCH(int, key);
        QFETCH(bool, pausedAfter);
        Session s;
        QVERIFY(s.start(m_mplayer, m_tmp.filePath("home/"),
                        QByteArrayList{"-ao", "null", "-vo", "null"} + extra + QByteArrayList{QFile::encodeName(m_tmp.filePath(file))}));
        // The key waits until the window itself has read a position, so the command meets a file
        // that is already playing.
        QTRY_VERIFY_WITH_TIMEOUT(s.window.status().position() > 0.3, 10000);
        KeyDriver::click(&s.window, key);
        // The window's own question after the command, and its answers.
        QTest::qWait(400);
        // The count is also 0 before the window has asked anything, hence the fixed wait first.
        QTRY_COMPARE_WITH_TIMEOUT(s.window.status().unanswered(), 0, 5000);
        const bool pausedNow = s.truth("pause") == "yes";
        QCOMPARE(pausedNow, pausedAfter);
        if (pausedNow) {
            // Stays as MPlayer says: the questions do not move a paused player.
            const QByteArray at = s.truth("time_pos");
            // A running player would move on by more than a second in this time, so an identical
            // time_pos shows that it stood still.
            QTest::qWait(1200);
            QCOMPARE(s.truth("time_pos"), at);
            QCOMPARE(PlayerStatus::timeText(at.toDouble()), s.window.status().positionText().section(" / ", 0, 0));
            QCOMPARE(stateShown(s), QString::fromUtf8("\u2016 Paused"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(stateShown(s) == QString::fromUtf8("\u25B6 Playing"), 3000);
            // The two positions are read at different moments of a moving file, so they may differ
            // by less than a second: 12.4 against 11.9 passes. Each retry asks MPlayer again.
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(s.truth("time_pos").toDouble() - s.window.status().position()) < 1.0, 3000);
        }
        const QByteArray volume = s.truth("volume");
        const QByteArray mute = s.truth("mute");
        // The second half holds when paused() equals pausedNow: with both true, !true != true is
        // true.
        QTRY_VERIFY_WITH_TIMEOUT(s.window.status().unanswered() == 0 && !s.window.status().paused() != pausedNow, 3000);
        const QString sound = s.window.statusView()->soundText();
        // Mute is tested first, since a muted player can still report a volume.
        if (mute == "yes") {
            QCOMPARE(sound, QString("Muted"));
        } else if (volume == "(error)") {
            QVERIFY2(sound.startsWith(QString::fromUtf8("Volume \u2014")), qPrintable(sound));
        } else {
            // MPlayer answers with a fraction and the window shows a whole number: 66.67 becomes
            // "Volume 67 %".
            const QString expected = QString("Volume %1 %").arg(std::lround(volume.toDouble()));
            QTRY_VERIFY2_WITH_TIMEOUT(s.window.statusView()->soundText().startsWith(expected),
                                      qPrintable(s.window.statusView()->soundText() + " / " + expected), 3000);
        }
        // The branches above only follow MPlayer's answer, so a mute key without effect would pass
        // them.
        if (key == Qt::Key_F25)
            QCOMPARE(mute, QByteArray("yes"));
        QCOMPARE(s.window.statusView()->timeText().section(" / ", 1), PlayerStatus::timeText(s.truth("length").toDouble()));
    }

    // Title and artist of the file, above the time.
    void metadataShown()
    {
        Session s;
        QVERIFY(s.start(m_mplayer, m_tmp.filePath("home/"),
                        {"-ao", "null", "-vo", "null", QFile::encodeName(m_tmp.filePath("song.mp3"))}));
        // The tags arrive some time after the start, so the text is polled.
        QTRY_COMPARE_WITH_TIMEOUT(s.window.statusView()->metadataText(), QString("My Song\nThe Band"), 10000);
    }

    // A sound driver that is not there: MPlayer says so on its standard error,
    // and the window tells the user instead of "not a media file".
    void missingSoundDriver()
    {
        const QString tone = m_tmp.filePath("tone.wav");
        // Anything but 0 means that the helper failed, crashed (-1) or could not be started (-2).
        QCOMPARE(QProcess::execute(SuitePaths::built(QStringLiteral("tonewav")), {tone, "5"}), 0);
        Session s;
        QVERIFY(s.start(m_mplayer, m_tmp.filePath("home/"), {"-ao", "nosuchdriver", "-vo", "null", QFile::encodeName(tone)}));
        QTRY_VERIFY_WITH_TIMEOUT(s.ended, 10000);
        QVERIFY2(s.errors.contains("Could not open/initialize audio device"), s.errors.constData());
        QVERIFY2(s.window.statusView()->endText().startsWith("No sound device could be opened."),
                 qPrintable(s.window.statusView()->endText()));
    }
};

// Q_OBJECT stands in a .cpp here, so the moc file has to be included after the class.
QTEST_MAIN(tst_MPlayerStatus)
#include "tst_MPlayerStatus.moc"
