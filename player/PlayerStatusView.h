#pragma once

#include <QWidget>

class PlayerStatus;
class QLabel;
class QProgressBar;
class VideoArea;

// The player window's content: the file that plays (on one line, cut in the
// middle), the picture, title and artist when the file names them, position and
// length with a bar, playing or paused and the place in the folder ("2 of 5"),
// volume and mute, a note (MPlayer's menu open, no sound device) and once the
// player has ended the reason and how to leave. Light text on black, for the
// handset's screen.
class PlayerStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerStatusView(QWidget *parent = nullptr);

    void showStatus(const PlayerStatus &status);
    // n of count in the folder; count 0 shows nothing.
    void setPlace(qsizetype n, qsizetype count);
    void setNote(const QString &note);

    VideoArea *videoArea() const { return m_video; }

    // The texts shown now, top to bottom (for tests and screenshots' checks).
    QString fileText() const;
    QString metadataText() const;
    QString timeText() const;
    QString stateText() const;
    QString soundText() const;
    QString noteText() const;
    QString endText() const;
    int barValue() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFileName();

    QString m_fileName;
    QString m_state;
    QString m_place;
    QLabel *m_file;
    VideoArea *m_video;
    QLabel *m_metadata;
    QLabel *m_time;
    QProgressBar *m_bar;
    QLabel *m_stateLine;
    QLabel *m_sound;
    QLabel *m_note;
    QLabel *m_end;
};
