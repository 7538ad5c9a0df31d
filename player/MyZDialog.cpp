#include "MyZDialog.h"

#include "DiagnosticOutput.h"
#include "PlayerProcess.h"
#include "PlayerState.h"
#include "PlayerStatusView.h"
#include "PropertyPoll.h"
#include "VantorTexts.h"
#include "VideoArea.h"
#include "ZExitHook.h"
#include "ZKeyCode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <cstdlib>
#include <cstring>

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

// Keys the table above leaves free: another file of the folder.
struct FileKey
{
    int key;
    int delta;
};

const FileKey fileKeys[] = {
    {Qt::Key_7, -1},
    {Qt::Key_9, +1},
};

int fileStepFor(int key)
{
    for (const FileKey &k : fileKeys) {
        if (k.key == key)
            return k.delta;
    }
    return 0;
}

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

void say(const QByteArray &line)
{
    DiagnosticOutput::standardOutput().write(line);
}
}

MyZDialog::MyZDialog()
    : ZKbMainWidget(3, nullptr, "ZMainWidget", {})
    , m_view(new PlayerStatusView)
    , m_poll(new PropertyPoll(&m_status, [this](const QByteArray &q) { return m_pipe.send(q); }, this))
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
    m_switchKill.setSingleShot(true);
    connect(&m_switchKill, &QTimer::timeout, this, [this] {
        if (m_player)
            m_player->kill();
    });
    runPowerTool("pmtool -n -t 7200 -b 7200");
    // Should the display go, the toolkit ends the process at once; the player
    // and the power settings are then seen to here.
    ZExitHook::arm([this] { endWithoutDisplay(); });
}

MyZDialog::~MyZDialog()
{
    ZExitHook::disarm();
    if (!m_powerRestored)
        runPowerTool("pmtool -n -b 20 -t 120");
}

void MyZDialog::setPlayer(PlayerProcess *player)
{
    m_player = player;
}

WId MyZDialog::videoWindow() const
{
    return m_view->videoArea()->videoWindow()->winId();
}

bool MyZDialog::playFolder(const QByteArray &file, PlayerStarter starter, const PlayerSettings &settings,
                           const ResumePositions &positions)
{
    m_starter = std::move(starter);
    m_settings = settings;
    m_positions = positions;
    m_playlist = FolderPlaylist::around(file, settings.sortOrder);
    return startFile(m_playlist.current());
}

bool MyZDialog::startFile(const QByteArray &file)
{
    // The player before has been reaped; its pipe goes with it.
    if (m_player)
        m_player->deleteLater();
    m_player = nullptr;
    m_pipe.reset();
    if (pipeFd >= 0)
        ::close(pipeFd);
    pipeFd = -1;
    m_status = PlayerStatus();
    menuMode = 0;
    paused = 0;
    m_view->setNote(QString());
    m_view->setPlace(m_playlist.count() > 1 ? m_playlist.index() + 1 : 0, m_playlist.count() > 1 ? m_playlist.count() : 0);
    showStatus();
    const double startAt = m_settings.resume ? m_positions.positionOf(file) : -1;
    if (m_starter(file, startAt))
        return true;
    QApplication::quit();
    return false;
}

void MyZDialog::stepFile(int delta)
{
    if (!m_starter || !m_playlist.hasStep(delta))
        return;
    rememberPosition();
    const QByteArray file = m_playlist.step(delta);
    if (!m_player || m_player->hasEnded()) {
        startFile(file);
        return;
    }
    // The next one starts once this player has ended: asked to quit, killed
    // if it does not within the quit sequence's second.
    m_switchTo = file;
    send("quit\n");
    m_switchKill.start(quitWaitMs);
}

void MyZDialog::rememberPosition()
{
    const QByteArray file = m_playlist.current();
    if (!m_starter || !m_settings.resume || file.isEmpty() || !m_status.playing() || m_status.ended())
        return;
    const double at = m_status.position();
    const double length = m_status.length();
    if (at >= 1 && (length < 0 || at < length - 1))
        m_positions.remember(file, at);
    else
        m_positions.forget(file);
}

bool MyZDialog::send(const char *line)
{
    return m_pipe.send(QByteArray(line));
}

void MyZDialog::keyPressEvent(QKeyEvent *e)
{
    const int key = handsetKey(e->key());
    say("KEY: " + QByteArray::number(ezxKeyCode(key), 16) + '\n');
    if (!m_switchTo.isEmpty()) {
        // Between two files: the old player is going, the new one not there yet.
        if (key == Qt::Key_F2) {
            m_switchTo.clear();
            endSession();
        }
        return;
    }
    if (key == Qt::Key_F2) {
        if (pipeFd >= 0)
            endSession();
        return;
    }
    if (const int delta = fileStepFor(key)) {
        stepFile(delta);
        return;
    }
    const KeyCommand *command = commandFor(key);
    if (!command)
        return;
    const char *line = menuMode == 1 ? command->inMenu : command->playing;
    const bool written = send(line);
    if (command->flag)
        *command->flag = flipped(*command->flag);
    if (!written) {
        playerLost();
        return;
    }
    if (key == Qt::Key_F1)
        leaveMenuWithoutOne();
    else
        m_view->setNote(menuMode == 1 ? VantorTexts::text(IDS_MENU_OPEN_NOTE) : QString());
    m_poll->askSoon();
}

void MyZDialog::leaveMenuWithoutOne()
{
    const bool noMenu = !m_menuOffered || m_status.menuFailed() || (m_status.playing() && !m_status.hasVideo());
    if (menuMode == 1 && noMenu) {
        menuMode = 0;
        m_view->setNote(VantorTexts::text(IDS_NO_MENU_NOTE));
        return;
    }
    m_view->setNote(menuMode == 1 ? VantorTexts::text(IDS_MENU_OPEN_NOTE) : QString());
}

void MyZDialog::playerLost()
{
    if (m_player)
        m_player->kill();
    QApplication::quit();
}

QDeadlineTimer MyZDialog::tellPlayerToQuit()
{
    rememberPosition();
    m_ending = true;
    const QDeadlineTimer deadline(quitWaitMs);
    if (pipeFd >= 0) {
        send("quit\n");
        m_pipe.flush(deadline);
    }
    // Given up before the window hides, so the focus it loses cannot send a
    // pause after the quit.
    pipeFd = -1;
    return deadline;
}

void MyZDialog::awaitPlayerEnd(const QDeadlineTimer &deadline)
{
    if (m_player) {
        m_player->waitForEnd(deadline);
        m_player->kill();
    }
}

void MyZDialog::endSession()
{
    if (m_ending)
        return;
    const QDeadlineTimer deadline = tellPlayerToQuit();
    hide();
    awaitPlayerEnd(deadline);
    QApplication::quit();
}

void MyZDialog::endWithoutDisplay()
{
    // The player's last output and its end must not reach the widgets now.
    if (m_player)
        m_player->blockSignals(true);
    if (!m_ending)
        awaitPlayerEnd(tellPlayerToQuit());
    if (!m_powerRestored) {
        m_powerRestored = true;
        runPowerTool("pmtool -n -b 20 -t 120");
    }
    DiagnosticOutput::reportDropped();
}

void MyZDialog::closeEvent(QCloseEvent *e)
{
    endSession();
    e->accept();
}

void MyZDialog::playerOutput(const QByteArray &bytes)
{
    const bool wasPlaying = m_status.playing();
    if (!m_status.feed(bytes))
        return;
    showStatus();
    if (!wasPlaying && m_status.playing())
        m_poll->ask();
}

void MyZDialog::playerErrorOutput(const QByteArray &bytes)
{
    if (m_status.feedError(bytes))
        showStatus();
}

void MyZDialog::playerEnded(int waitStatus)
{
    m_status.setEnded(waitStatus, m_player ? m_player->startError() : 0);
    if (!m_switchTo.isEmpty()) {
        m_switchKill.stop();
        const QByteArray next = m_switchTo;
        m_switchTo.clear();
        startFile(next);
        return;
    }
    if (m_status.endedAtEndOfFile() && m_starter) {
        m_positions.forget(m_playlist.current());
        if (m_settings.autoAdvance && m_playlist.hasStep(1)) {
            startFile(m_playlist.step(1));
            return;
        }
    }
    showStatus();
}

void MyZDialog::showStatus()
{
    m_view->showStatus(m_status);
    m_poll->setPlaying(m_status.playing() && !m_status.paused() && !m_status.ended());
    // The title bar is hidden, but the desktop shows the title (task bar, window list).
    const QString title = m_status.summary();
    if (title != windowTitle())
        setWindowTitle(title);
}

void MyZDialog::focusOutEvent(QFocusEvent *e)
{
    say("FOCUS LOST\n");
    if (paused == 0) {
        send("pausing_keep pause\n");
        paused = 1;
    }
    ZKbMainWidget::focusOutEvent(e);
}
