#pragma once

#include <QWidget>

class PlayerStatus;
class QLabel;
class QProgressBar;

// The player window's content: the file that plays, position and length with a
// bar, playing or paused, volume and mute, and once the player has ended the
// reason and how to leave. Light text on black, for the handset's screen.
class PlayerStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerStatusView(QWidget *parent = nullptr);

    void showStatus(const PlayerStatus &status);

    // The texts shown now, top to bottom (for tests and screenshots' checks).
    QString fileText() const;
    QString timeText() const;
    QString stateText() const;
    QString soundText() const;
    QString endText() const;
    int barValue() const;

private:
    QLabel *m_file;
    QLabel *m_time;
    QProgressBar *m_bar;
    QLabel *m_state;
    QLabel *m_sound;
    QLabel *m_end;
};
