#pragma once

#include <QWidget>

#include <functional>

// Drives the programs the way a user does: real key events to real widgets, and
// answers to modal dialogs once their nested event loop runs.
class KeyDriver
{
public:
    // Press and release of key on the widget that has the focus inside w (or w).
    static void click(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      const QString &text = QString());
    static void press(QWidget *w, int key, bool autoRepeat = false);
    static void release(QWidget *w, int key);

    // Calls action with the topmost running dialog as soon as a dialog other
    // than the one running now is on top (so it can be scheduled right before
    // the call that runs it). Gives up after timeoutMs.
    static void whenDialogRuns(std::function<void(QWidget *)> action, int timeoutMs = 5000);

    // Shorthand: when the next dialog runs, click key on it.
    static void answerNextDialog(int key, int timeoutMs = 5000);

    static QWidget *topDialog();
};
