#include "MyZDialog.h"

#include "PlayerProcess.h"
#include "PlayerState.h"
#include "PlayerStatusView.h"
#include "ZKeyCode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// One slave command per key: what it sends while playing and while MPlayer's
// menu is open, and the flag it flips. The arrows do not act as their names
// say: Up/Down seek by 10 s and Left/Right by 60 s, and in the menu Left moves
// down, Up left, Right up and Down right.
struct KeyCommand
{
    int key;
    const char *playing;
    const char *inMenu;
    int *flag;
};

const KeyCommand keyCommands[] = {
    {Qt::Key_1, "pausing_keep sub_delay -0.1\n", "pausing_keep sub_delay -0.1\n", nullptr},
    {Qt::Key_2, "pausing_keep sub_delay 0.1\n", "pausing_keep sub_delay 0.1\n", nullptr},
    {Qt::Key_3, "pausing_keep audio_delay -0.1\n", "pausing_keep audio_delay -0.1\n", nullptr},
    {Qt::Key_4, "pausing_keep audio_delay 0.1\n", "pausing_keep audio_delay 0.1\n", nullptr},
    {Qt::Key_Return, "pause\n", "pause\n", &paused},
    {Qt::Key_Enter, "pausing_keep osd\n", "pausing_keep osd\n", nullptr},
    {Qt::Key_Left, "pausing_keep seek -60\n", "pausing_keep menu down\n", nullptr},
    {Qt::Key_Up, "pausing_keep seek -10\n", "pausing_keep menu left\n", nullptr},
    {Qt::Key_Right, "pausing_keep seek +60\n", "pausing_keep menu up\n", nullptr},
    {Qt::Key_Down, "pausing_keep seek +10\n", "pausing_keep menu right\n", nullptr},
    {Qt::Key_PageUp, "pausing_keep volume 1\n", "pausing_keep volume 1\n", nullptr},
    {Qt::Key_PageDown, "pausing_keep volume -1\n", "pausing_keep volume -1\n", nullptr},
    {Qt::Key_F1, "pausing_keep menu main\n", "pausing_keep menu hide\n", &menuMode},
    {Qt::Key_F3, "pausing_keep frame_step\n", "pausing_keep frame_step\n", nullptr},
    {Qt::Key_F9, "pausing_keep seek -600\n", "pausing_keep menu ok\n", nullptr},
    {Qt::Key_F11, "pausing_keep seek +600\n", "pausing_keep menu cancel\n", nullptr},
    {Qt::Key_F25, "pausing_keep mute\n", "pausing_keep mute\n", nullptr},
};

const KeyCommand *commandFor(int key)
{
    for (const KeyCommand &c : keyCommands) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

// How long the player gets to end by itself after "quit".
constexpr int quitWaitMs = 1000;

// The power tool's lines are commands to run, so they go through the shell; its
// answer does not matter to the player.
void runPowerTool(const char *commandLine)
{
    const int status = std::system(commandLine);
    Q_UNUSED(status);
}
}

MyZDialog::MyZDialog()
    : ZKbMainWidget(3, nullptr, "ZMainWidget", {})
    , m_view(new PlayerStatusView)
{
    setFullScreenMode(true, true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setContentWidget(m_view);
    showStatus();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    connect(&m_pipe, &CommandPipe::lost, this, &MyZDialog::playerLost);
    runPowerTool("pmtool -n -t 7200 -b 7200");
}

MyZDialog::~MyZDialog()
{
    runPowerTool("pmtool -n -b 20 -t 120");
}

void MyZDialog::setPlayer(PlayerProcess *player)
{
    m_player = player;
}

bool MyZDialog::send(const char *line)
{
    return m_pipe.send(QByteArray(line));
}

void MyZDialog::keyPressEvent(QKeyEvent *e)
{
    const int key = handsetKey(e->key());
    std::printf("KEY: %x\n", ezxKeyCode(key));
    std::fflush(stdout);
    if (key == Qt::Key_F2) {
        if (pipeFd >= 0)
            endSession();
        return;
    }
    const KeyCommand *command = commandFor(key);
    if (!command)
        return;
    const char *line = menuMode == 1 ? command->inMenu : command->playing;
    const bool written = send(line);
    if (command->flag)
        *command->flag = flipped(*command->flag);
    if (written && std::strcmp(line, "pause\n") == 0)
        m_status.pauseSent();
    if (!written)
        playerLost();
}

void MyZDialog::playerLost()
{
    if (m_player)
        m_player->kill();
    QApplication::quit();
}

void MyZDialog::endSession()
{
    if (m_ending)
        return;
    m_ending = true;
    const QDeadlineTimer deadline(quitWaitMs);
    if (pipeFd >= 0) {
        send("quit\n");
        m_pipe.flush(deadline);
    }
    // Given up before the window hides, so the focus it loses cannot send a
    // pause after the quit.
    pipeFd = -1;
    hide();
    if (m_player) {
        m_player->waitForEnd(deadline);
        m_player->kill();
    }
    QApplication::quit();
}

void MyZDialog::closeEvent(QCloseEvent *e)
{
    endSession();
    e->accept();
}

void MyZDialog::playerOutput(const QByteArray &bytes)
{
    if (m_status.feed(bytes))
        showStatus();
}

void MyZDialog::playerEnded(int waitStatus)
{
    m_status.setEnded(waitStatus, m_player ? m_player->startError() : 0);
    showStatus();
}

void MyZDialog::showStatus()
{
    m_view->showStatus(m_status);
    // The title bar is hidden, but the desktop shows the title (task bar, window list).
    const QString title = m_status.summary();
    if (title != windowTitle())
        setWindowTitle(title);
}

void MyZDialog::focusOutEvent(QFocusEvent *e)
{
    std::printf("FOCUS LOST\n");
    std::fflush(stdout);
    if (paused == 0) {
        send("pausing_keep pause\n");
        paused = 1;
    }
    ZKbMainWidget::focusOutEvent(e);
}
