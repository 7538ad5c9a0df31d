#pragma once

#include "CommandPipe.h"
#include "PlayerStatus.h"
#include "ZKbMainWidget.h"

#include <QPointer>

class PlayerProcess;
class PlayerStatusView;

// The player's full-screen window. It turns key presses into MPlayer slave
// commands written to pipeFd, pauses the player when it loses the focus, shows
// what MPlayer says about its playback, and raises the power-management
// time-outs for as long as it exists.
class MyZDialog : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyZDialog();
    ~MyZDialog() override;

    // The player whose end the window waits for and which it kills when the
    // player has gone or stopped reading; none in tests of the window alone.
    void setPlayer(PlayerProcess *player);

    const PlayerStatus &status() const { return m_status; }
    PlayerStatusView *statusView() const { return m_view; }

public slots:
    // How every end of the front-end goes (the close key, the window closed,
    // a signal): "quit" to the player, at most a second for it to end, SIGKILL,
    // and the application told to quit. The window itself goes after the loop.
    void endSession();
    // A piece of the player's standard output.
    void playerOutput(const QByteArray &bytes);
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

    CommandPipe m_pipe;
    PlayerStatus m_status;
    PlayerStatusView *m_view;
    QPointer<PlayerProcess> m_player;
    bool m_ending = false;
};
