// The shipped keypad keymap, read by Qt's own evdev keyboard from a stand-in
// device: every handset key the programs use arrives as its desktop stand-in,
// a keyboard types names, and a held key comes as presses flagged as repeats
// with no release between them, then one release.
#include "EvdevFifo.h"
#include "SuitePaths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <linux/input-event-codes.h>

namespace {
// Set by main before the application exists, so the tests write into the same FIFO that Qt's
// keyboard plugin reads.
EvdevFifo *keypad = nullptr;

struct Seen
{
    QEvent::Type type;
    int key;
    QString text;
    bool autoRepeat;
    Qt::KeyboardModifiers modifiers;
};

// Takes presses and releases into one list in the order they arrive, which lets a test check that
// no release comes between repeats.
class Recorder : public QWidget
{
public:
    QList<Seen> seen;

protected:
    void keyPressEvent(QKeyEvent *e) override { record(e); }
    void keyReleaseEvent(QKeyEvent *e) override { record(e); }

private:
    void record(QKeyEvent *e)
    {
        // The keypad flag is masked out, so the modifiers compare the same whichever block of keys
        // an event comes from.
        seen.append({e->type(), e->key(), e->text(), e->isAutoRepeat(), e->modifiers() & ~Qt::KeypadModifier});
    }
};
}

class tst_Keypad : public QObject
{
    Q_OBJECT
    Recorder *m_window = nullptr;

    // Runs send and waits until count events have arrived, since they come back through Qt's event
    // loop some time after the write. A failed write gives an empty list; after five seconds the
    // events so far are returned, so the caller's size check fails with the real number.
    QList<Seen> sent(const std::function<bool()> &send, int count)
    {
        m_window->seen.clear();
        if (!send())
            return {};
        if (!QTest::qWaitFor([&] { return m_window->seen.size() >= count; }, 5000))
            return m_window->seen;
        // A little longer, so that a surplus event, such as an unwanted release, lands in the list
        // too and fails a test that compares its size.
        QTest::qWait(20);
        return m_window->seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(keypad && keypad->isOpen(), "no stand-in device");
        m_window = new Recorder;
        m_window->show();
        m_window->activateWindow();
        // Qt delivers keys to the focused window, so the tests may send only once this one is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanupTestCase() { delete m_window; }

    void handsetKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // Kernel code in, Qt key and text out. Several codes may share one key: KEY_OK, KEY_SELECT
        // and KEY_ENTER all give Key_Return, while the numeric pad's Enter stays Key_Enter. Keys
        // that type nothing expect an empty text.
        const struct { const char *name; int code; int key; const char *text; } rows[] = {
            {"keypad 0", KEY_NUMERIC_0, Qt::Key_0, "0"}, {"keypad 5", KEY_NUMERIC_5, Qt::Key_5, "5"},
            {"keypad 9", KEY_NUMERIC_9, Qt::Key_9, "9"}, {"keypad star", KEY_NUMERIC_STAR, Qt::Key_Asterisk, "*"},
            {"keypad hash", KEY_NUMERIC_POUND, Qt::Key_NumberSign, "#"},
            {"numeric pad 1", KEY_KP1, Qt::Key_1, "1"}, {"numeric pad 7", KEY_KP7, Qt::Key_7, "7"},
            {"numeric pad star", KEY_KPASTERISK, Qt::Key_Asterisk, "*"},
            {"numeric pad slash as hash", KEY_KPSLASH, Qt::Key_NumberSign, "#"},
            {"numeric pad Enter", KEY_KPENTER, Qt::Key_Enter, ""},
            {"joystick up", KEY_UP, Qt::Key_Up, ""}, {"joystick down", KEY_DOWN, Qt::Key_Down, ""},
            {"joystick left", KEY_LEFT, Qt::Key_Left, ""}, {"joystick right", KEY_RIGHT, Qt::Key_Right, ""},
            {"joystick press OK", KEY_OK, Qt::Key_Return, ""}, {"select", KEY_SELECT, Qt::Key_Return, ""},
            {"CALL", KEY_SEND, Qt::Key_F1, ""}, {"phone", KEY_PHONE, Qt::Key_F1, ""},
            {"close key", KEY_EXIT, Qt::Key_F2, ""}, {"close", KEY_CLOSE, Qt::Key_F2, ""},
            {"C", KEY_CLEAR, Qt::Key_F3, ""},
            {"left soft key", KEY_MENU, Qt::Key_Menu, ""}, {"right soft key", KEY_BACK, Qt::Key_Escape, ""},
            {"volume up", KEY_VOLUMEUP, Qt::Key_PageUp, ""}, {"volume down", KEY_VOLUMEDOWN, Qt::Key_PageDown, ""},
            {"mute", KEY_MUTE, Qt::Key_VolumeMute, ""},
            {"rewind", KEY_REWIND, Qt::Key_F9, ""}, {"fast forward", KEY_FASTFORWARD, Qt::Key_F11, ""},
            {"keyboard F10", KEY_F10, Qt::Key_F10, ""}, {"keyboard Escape", KEY_ESC, Qt::Key_Escape, ""},
            {"keyboard menu", KEY_COMPOSE, Qt::Key_Menu, ""}, {"keyboard Return", KEY_ENTER, Qt::Key_Return, ""},
            {"keyboard 5", KEY_5, Qt::Key_5, "5"}, {"keyboard page down", KEY_PAGEDOWN, Qt::Key_PageDown, ""},
            {"keyboard backspace", KEY_BACKSPACE, Qt::Key_Backspace, ""},
            {"keyboard x", KEY_X, Qt::Key_X, "x"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.code << row.key << QString::fromLatin1(row.text);
    }
    void handsetKeys()
    {
        QFETCH(int, code);
        QFETCH(int, key);
        QFETCH(QString, text);
        const QList<Seen> seen = sent([&] { return keypad->tap(code); }, 2);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0).type, QEvent::KeyPress);
        QCOMPARE(seen.at(1).type, QEvent::KeyRelease);
        for (const Seen &s : seen) {
            QCOMPARE(s.key, key);
            QCOMPARE(s.text, text);
            QVERIFY(!s.autoRepeat);
        }
    }

    // Shift+8 types "*", and Shift still acts when the keymap's letters are looked up.
    void shiftedKeys()
    {
        // Six events are due: Shift down, 8 down and up, A down and up, Shift up.
        const QList<Seen> seen = sent([&] {
            return keypad->send(KEY_LEFTSHIFT, 1) && keypad->tap(KEY_8) && keypad->tap(KEY_A)
                && keypad->send(KEY_LEFTSHIFT, 0);
        }, 6);
        QStringList typed;
        // Releases are left out because they may carry the text too, which would count a letter
        // twice.
        for (const Seen &s : seen) {
            if (s.type == QEvent::KeyPress && !s.text.isEmpty())
                typed << s.text;
        }
        QCOMPARE(typed, (QStringList{"*", "A"}));
        // Index 0 is Shift's own press, so index 1 is the press of 8; the comparison above ends
        // the test first if too few events came.
        QCOMPARE(seen.at(1).key, int(Qt::Key_Asterisk));
        QCOMPARE(seen.at(1).modifiers, Qt::ShiftModifier);
    }

    void heldKey()
    {
        // The repeats are written at once, without the kernel's delays: the flag has to come from
        // the event value 2, not from timing.
        const QList<Seen> seen = sent([&] {
            return keypad->send(KEY_NUMERIC_5, 1) && keypad->send(KEY_NUMERIC_5, 2) && keypad->send(KEY_NUMERIC_5, 2)
                && keypad->send(KEY_NUMERIC_5, 0);
        }, 4);
        QCOMPARE(seen.size(), 4);
        const QList<bool> repeats{false, true, true, false};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(seen.at(i).key, int(Qt::Key_5));
            QCOMPARE(seen.at(i).type, i < 3 ? QEvent::KeyPress : QEvent::KeyRelease);
            QCOMPARE(seen.at(i).autoRepeat, repeats.at(i));
        }
    }
};

// Qt's evdev keyboard is a generic plugin, named before the application starts.
int main(int argc, char **argv)
{
    // Declared before the application, so it is destroyed after it and the device stays open as
    // long as the plugin may read it.
    EvdevFifo fifo;
    keypad = &fifo;
    qputenv("QT_QPA_GENERIC_PLUGINS", fifo.pluginSpec(SuitePaths::built(QStringLiteral("keymap"))).toLocal8Bit());
    QApplication app(argc, argv);
    tst_Keypad test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Keypad.moc"
