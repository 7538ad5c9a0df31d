#include "MyZDialog.h"

#include "PlayerProcess.h"
#include "PlayerState.h"
#include "ZKeyCode.h"

#include <QApplication>
#include <QKeyEvent>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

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

ssize_t send(const char *line)
{
    return ::write(pipeFd, line, std::strlen(line));
}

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
{
    setFullScreenMode(true, true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFocus();
    runPowerTool("pmtool -n -t 7200 -b 7200");
}

MyZDialog::~MyZDialog()
{
    runPowerTool("pmtool -n -b 20 -t 120");
}

void MyZDialog::keyPressEvent(QKeyEvent *e)
{
    std::printf("KEY: %x\n", ezxKeyCode(e->key()));
    std::fflush(stdout);
    if (e->key() == Qt::Key_F2) {
        quitSequence();
        return;
    }
    const KeyCommand *command = commandFor(e->key());
    if (!command)
        return;
    const ssize_t written = send(menuMode == 1 ? command->inMenu : command->playing);
    if (command->flag)
        *command->flag = flipped(*command->flag);
    if (written < 0) {
        PlayerProcess::kill();
        QApplication::quit();
    }
}

void MyZDialog::quitSequence()
{
    if (pipeFd < 0)
        return;
    send("quit\n");
    // pipeFd is given up before the window goes, so the focus it loses while
    // closing cannot send a pause after the quit.
    pipeFd = -1;
    setAttribute(Qt::WA_DeleteOnClose);
    close();
    // The full second, even when the player's end interrupts the sleep.
    timespec left{1, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    PlayerProcess::kill();
    QApplication::quit();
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
