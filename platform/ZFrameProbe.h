#pragma once

#include <QObject>

// Tells a start-up benchmark when the first frame of a program is on the screen.
// When the environment variable EZX_FIRST_FRAME is set, the first paint of a
// top-level window is followed, once the frame is complete, by the line
//     EZX_FIRST_FRAME
// on standard error. Nothing happens without the variable.
class ZFrameProbe : public QObject
{
    Q_OBJECT
public:
    static void startFromEnvironment(QObject *application);

    static constexpr const char *Line = "EZX_FIRST_FRAME\n";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZFrameProbe(QObject *parent);
};
