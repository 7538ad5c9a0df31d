#pragma once

#include <QWidget>

// Where MPlayer draws its picture (-wid): a native window of its own inside the
// player's window, so the video stays in the window that has the keypad. MPlayer
// fills the window it is given and leaves the shape to its owner, so the native
// window is kept to the picture's aspect ratio, centred on black.
class VideoArea : public QWidget
{
    Q_OBJECT
public:
    explicit VideoArea(QWidget *parent = nullptr);

    // The native window MPlayer is given.
    QWidget *videoWindow() const { return m_window; }
    // Width over height of the picture; 0 or less fills the area.
    void setAspect(double aspect);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_window;
    double m_aspect = 0;
};
