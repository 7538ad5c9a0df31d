#pragma once

#include <QString>

class ZOperationControl;

// How the file operations (copy, move, delete) report to the user: the progress
// of a run, its questions and its notices. The operations themselves show
// nothing, so they run the same under any observer: the screen of the panel
// (ZOperationScreen) or a test's record. Every call comes on the GUI thread,
// inside the operation's own call.
class ZOperationObserver
{
public:
    // A run begins under title; control answers its Stop and Hide keys until runEnded().
    virtual void runStarted(ZOperationControl &control, const QString &title) = 0;
    // What the run copies now (already made short enough to show).
    virtual void runText(const QString &text) = 0;
    // The run goes on to its next source.
    virtual void sourceStarted() = 0;
    // A file's bytes start to go; filePercent follows, each value once.
    virtual void fileStarted() = 0;
    virtual void filePercent(int percent) = 0;
    virtual void runEnded() = 0;

    // A yes/no question, name telling which; true when it was accepted.
    virtual bool ask(const QString &title, const QString &text, const char *name) = 0;
    // A notice; returns once it is closed.
    virtual void tell(const QString &title, const QString &text, const char *name) = 0;
    // Asks for a name, offering *name; false when cancelled, else *name is what was entered.
    virtual bool askName(const QString &title, const QString &prompt, QString *name) = 0;

protected:
    ~ZOperationObserver() = default;
};
