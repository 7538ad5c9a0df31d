#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// Checks what a window shows against the screen: every line of text that its
// widgets draw is recorded (by painting each widget once more into a recording
// device), and a line is a fault when it is
//   - cut: it runs past the widget that draws it or past the clip it is drawn in
//     (lines of a list or form with more than it shows may run past the
//     bottom: they scroll;
//     a line edit may show its text in part: it scrolls with the cursor);
//   - outside: it lies, even in part, outside the window or outside the screen
//     (again, scrolled content may lie below or above the visible part);
//   - elided: it ends (or starts) with an ellipsis that the widget's own text
//     does not hold, where a label could have wrapped; list rows, which are one
//     line each, may elide.
// Each fault is one line: "<fault>: <window> <widget>: <text>".
class ZTextCheck
{
public:
    static QStringList faults(QWidget *window, const QRect &screen);
    // Every visible top-level window of the application, on its screen.
    static QStringList faultsOfAllWindows();

    // The text lines that widget itself (not its children) draws, as drawn.
    static QStringList lines(QWidget *widget);
};
