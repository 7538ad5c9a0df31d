#pragma once

#include "CommandPipe.h"
#include "FolderPlaylist.h"
#include "PlayerSettings.h"
#include "PlayerStatus.h"
#include "ResumePositions.h"
#include "ZKbMainWidget.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

class PlayerProcess;
class PlayerStatusView;
class PropertyPoll;

// The player's full-screen window. It turns key presses into MPlayer slave
// commands written to pipeFd, pauses the player when it loses the focus, shows
// what MPlayer tells of its playback (asked with get_property, PropertyPoll),
// holds the picture (VideoArea), and raises the power-management time-outs for
// as long as it exists. With a folder to play from it also moves to the next
// and previous file (keys 9 and 7), starts the next one when a file ends, and
// keeps where a file was left (ResumePositions).
class MyZDialog : public ZKbMainWidget
{
    Q_OBJECT
public:
    // Starts the player on file, startAt seconds in (negative: from the start);
    // false when it could not be started. It calls setPlayer.
    using PlayerStarter = std::function<bool(const QByteArray &file, double startAt)>;

    MyZDialog();
    ~MyZDialog() override;

    // The player whose end the window waits for and which it kills when the
    // player has gone or stopped reading; none in tests of the window alone.
    void setPlayer(PlayerProcess *player);
    // Whether MPlayer was asked for its menu; without one menu mode is left at once.
    void setMenuOffered(bool offered) { m_menuOffered = offered; }
    // The folder file was picked from, and how to start the player on another
    // file of it; the first file is started here.
    bool playFolder(const QByteArray &file, PlayerStarter starter, const PlayerSettings &settings,
                    const ResumePositions &positions);

    const PlayerStatus &status() const { return m_status; }
    PlayerStatusView *statusView() const { return m_view; }
    // The native window MPlayer may draw the picture into.
    WId videoWindow() const;

public slots:
    // How every end of the front-end goes (the close key, the window closed,
    // a signal): "quit" to the player, at most a second for it to end, SIGKILL,
    // and the application told to quit. The window itself goes after the loop.
    void endSession();
    // A piece of the player's standard output.
    void playerOutput(const QByteArray &bytes);
    // A piece of the player's standard error.
    void playerErrorOutput(const QByteArray &bytes);
    void playerEnded(int waitStatus);

protected:
    // Every key is taken here; none goes on to the base class.
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool send(const char *line);
    void showStatus();
    void playerLost();
    void leaveMenuWithoutOne();
    // The quit sequence without the window (the display is gone): the player
    // told to quit, a second for it, SIGKILL, the power settings put back.
    void endWithoutDisplay();
    // Both endings: the player told to quit (its position kept first), then
    // given until the deadline before SIGKILL.
    QDeadlineTimer tellPlayerToQuit();
    void awaitPlayerEnd(const QDeadlineTimer &deadline);
    void stepFile(int delta);
    bool startFile(const QByteArray &file);
    void rememberPosition();

    CommandPipe m_pipe;
    PlayerStatus m_status;
    PlayerStatusView *m_view;
    PropertyPoll *m_poll;
    QPointer<PlayerProcess> m_player;
    bool m_ending = false;
    bool m_powerRestored = false;
    bool m_menuOffered = true;

    PlayerStarter m_starter;
    FolderPlaylist m_playlist;
    PlayerSettings m_settings;
    ResumePositions m_positions{QString()};
    QByteArray m_switchTo; // the file to start once the player has ended
    QTimer m_switchKill;
};
