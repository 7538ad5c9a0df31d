#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;
class ZLocalStream;

// A keypad at the end of a local socket, for driving a whole program from outside
// (tests, demos). When the environment variable EZX_KEYFEED names (by an absolute
// path) a listening local socket of the user's own, the socket file's owner and
// the listener both, the application connects to it at start; the variable is
// removed from the environment, so programs it starts do not inherit it. Each line it receives,
//     <Qt key code in hex>[:<milliseconds held>] [<object name of the window>]
// becomes a key press and release (printable keys with their character, in
// lower case) on the focus widget of the window that has the
// keypad: the topmost running dialog, else the active window, else the program's
// main window (a Wayland compositor without a keyboard gives no window the focus).
// A key held for some milliseconds repeats meanwhile the way a window system's
// key repeat does (auto-repeated release and press pairs after a first delay).
// With a window name, the key waits until a visible window of that name has the
// keypad. Each line is answered with "ok <key>" once the key was handled (and
// released), or once a dialog it opened runs, or with "none <key>" when no such
// window appeared within twenty seconds of the line's turn. The line
// "check [<window>]" checks, once that window has the keypad, the texts of every
// window shown (ZTextCheck): it is answered with one line "fault <what>" per
// fault, then "checked <count>".
class ZKeyFeed : public QObject
{
    Q_OBJECT
public:
    // Connects the application to the socket named by EZX_KEYFEED, if any.
    static void startFromEnvironment(QObject *application);

private:
    struct Pending
    {
        int key = 0;
        int heldMs = 0;
        bool check = false;
        QString window;
        QElapsedTimer waiting;
    };

    ZKeyFeed(ZLocalStream *socket, QObject *parent);

    void readLines();
    void scheduleNext(int delayMs);
    void deliverNext();
    void repeatHeld();
    void releaseHeld();
    void deliverAndReply(int key, const std::function<void()> &deliver);
    void reply(const char *word, int key);
    void replyCheck();
    static QWidget *keypadWindow(const QString &name);
    static void send(QWidget *target, QEvent::Type type, int key, bool autoRepeat);

    // The key being held and where its press went.
    struct Held
    {
        int key = 0;
        QPointer<QWidget> target;
        QElapsedTimer since;
        int forMs = 0;
    };

    ZLocalStream *m_socket;
    QList<Pending> m_queue;
    bool m_scheduled = false;
    Held m_held;
    QTimer m_repeat;
};
