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

    // Details for a screen that shows them; the defaults let them go.
    // line (a path) cut in the middle so that, followed by after, it fits one
    // line of the screen's boxes.
    virtual QString fittedLine(const QString &line, const QString &after) const
    {
        Q_UNUSED(after);
        return line;
    }
    // The copy's counting pass is over: the regular files it is to copy and their bytes.
    virtual void runCounted(qint64 files, qint64 bytes)
    {
        Q_UNUSED(files);
        Q_UNUSED(bytes);
    }
    // Of the file being copied (since fileStarted), done of its size bytes are written.
    virtual void fileBytes(qint64 done, qint64 size)
    {
        Q_UNUSED(done);
        Q_UNUSED(size);
    }

protected:
    ~ZOperationObserver() = default;
};
