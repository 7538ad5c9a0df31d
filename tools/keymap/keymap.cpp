// Writes the keypad's keymap for Qt's evdev keyboard (a .qmap file, read with
// QT_QPA_EVDEV_KEYBOARD_PARAMETERS=keymap=FILE): the Linux key codes that a
// plain USB or GPIO keypad sends, each turned into the Qt key that stands for
// the handset key (the desktop stand-ins of the README's key table), and a US
// keyboard's keys as on the desktop, so that names can be typed on one.
// Usage: keymap OUTPUT.qmap
#include <QCoreApplication>
#include <QDataStream>
#include <QSaveFile>
#include <QTextStream>

#include <linux/input-event-codes.h>

#include <vector>

namespace {
// The file format of Qt's evdev keyboard.
constexpr quint32 fileMagic = 0x514d4150; // "QMAP"
constexpr quint32 fileVersion = 1;
constexpr quint8 modPlain = 0x00;
constexpr quint8 modShift = 0x01;
constexpr quint8 modControl = 0x04;
constexpr quint8 modAlt = 0x08;
constexpr quint8 isLetter = 0x02;
constexpr quint8 isModifier = 0x04;
constexpr quint16 noText = 0xffff;

struct Mapping
{
    quint16 keycode;
    quint16 unicode;
    quint32 qtcode;
    quint8 modifiers;
    quint8 flags;
    quint16 special;
};

QDataStream &operator<<(QDataStream &out, const Mapping &m)
{
    return out << m.keycode << m.unicode << m.qtcode << m.modifiers << m.flags << m.special;
}

// The handset keys on a keypad's own key codes (those a gpio-keys or
// matrix-keypad device tree names, and a USB numeric keypad's).
struct HandsetKey
{
    quint16 keycode;
    Qt::Key key;
    char text;
};

const HandsetKey handsetKeys[] = {
    {KEY_NUMERIC_0, Qt::Key_0, '0'}, {KEY_NUMERIC_1, Qt::Key_1, '1'}, {KEY_NUMERIC_2, Qt::Key_2, '2'},
    {KEY_NUMERIC_3, Qt::Key_3, '3'}, {KEY_NUMERIC_4, Qt::Key_4, '4'}, {KEY_NUMERIC_5, Qt::Key_5, '5'},
    {KEY_NUMERIC_6, Qt::Key_6, '6'}, {KEY_NUMERIC_7, Qt::Key_7, '7'}, {KEY_NUMERIC_8, Qt::Key_8, '8'},
    {KEY_NUMERIC_9, Qt::Key_9, '9'}, {KEY_NUMERIC_STAR, Qt::Key_Asterisk, '*'},
    {KEY_NUMERIC_POUND, Qt::Key_NumberSign, '#'},
    {KEY_KP0, Qt::Key_0, '0'}, {KEY_KP1, Qt::Key_1, '1'}, {KEY_KP2, Qt::Key_2, '2'},
    {KEY_KP3, Qt::Key_3, '3'}, {KEY_KP4, Qt::Key_4, '4'}, {KEY_KP5, Qt::Key_5, '5'},
    {KEY_KP6, Qt::Key_6, '6'}, {KEY_KP7, Qt::Key_7, '7'}, {KEY_KP8, Qt::Key_8, '8'},
    {KEY_KP9, Qt::Key_9, '9'}, {KEY_KPASTERISK, Qt::Key_Asterisk, '*'},
    {KEY_KPSLASH, Qt::Key_NumberSign, '#'},
    {KEY_KPENTER, Qt::Key_Enter, 0},
    {KEY_OK, Qt::Key_Return, 0}, {KEY_SELECT, Qt::Key_Return, 0},
    {KEY_SEND, Qt::Key_F1, 0}, {KEY_PHONE, Qt::Key_F1, 0},  // CALL
    {KEY_EXIT, Qt::Key_F2, 0}, {KEY_CLOSE, Qt::Key_F2, 0},  // the close key
    {KEY_CLEAR, Qt::Key_F3, 0},                             // C
    {KEY_MENU, Qt::Key_Menu, 0},                            // left soft key
    {KEY_BACK, Qt::Key_Escape, 0},                          // right soft key
    {KEY_VOLUMEUP, Qt::Key_PageUp, 0}, {KEY_VOLUMEDOWN, Qt::Key_PageDown, 0}, // side keys
    {KEY_MUTE, Qt::Key_VolumeMute, 0},
    {KEY_REWIND, Qt::Key_F9, 0}, {KEY_FASTFORWARD, Qt::Key_F11, 0},
};

// A US keyboard's keys with a text: the plain and the shifted character.
struct TypingKey
{
    quint16 keycode;
    char plain;
    char shifted;
};

const TypingKey typingKeys[] = {
    {KEY_1, '1', '!'}, {KEY_2, '2', '@'}, {KEY_3, '3', '#'}, {KEY_4, '4', '$'}, {KEY_5, '5', '%'},
    {KEY_6, '6', '^'}, {KEY_7, '7', '&'}, {KEY_8, '8', '*'}, {KEY_9, '9', '('}, {KEY_0, '0', ')'},
    {KEY_MINUS, '-', '_'}, {KEY_EQUAL, '=', '+'}, {KEY_LEFTBRACE, '[', '{'}, {KEY_RIGHTBRACE, ']', '}'},
    {KEY_SEMICOLON, ';', ':'}, {KEY_APOSTROPHE, '\'', '"'}, {KEY_GRAVE, '`', '~'},
    {KEY_BACKSLASH, '\\', '|'}, {KEY_COMMA, ',', '<'}, {KEY_DOT, '.', '>'}, {KEY_SLASH, '/', '?'},
    {KEY_SPACE, ' ', ' '}, {KEY_KPMINUS, '-', '-'}, {KEY_KPPLUS, '+', '+'}, {KEY_KPDOT, '.', '.'},
    {KEY_Q, 'q', 'Q'}, {KEY_W, 'w', 'W'}, {KEY_E, 'e', 'E'}, {KEY_R, 'r', 'R'}, {KEY_T, 't', 'T'},
    {KEY_Y, 'y', 'Y'}, {KEY_U, 'u', 'U'}, {KEY_I, 'i', 'I'}, {KEY_O, 'o', 'O'}, {KEY_P, 'p', 'P'},
    {KEY_A, 'a', 'A'}, {KEY_S, 's', 'S'}, {KEY_D, 'd', 'D'}, {KEY_F, 'f', 'F'}, {KEY_G, 'g', 'G'},
    {KEY_H, 'h', 'H'}, {KEY_J, 'j', 'J'}, {KEY_K, 'k', 'K'}, {KEY_L, 'l', 'L'}, {KEY_Z, 'z', 'Z'},
    {KEY_X, 'x', 'X'}, {KEY_C, 'c', 'C'}, {KEY_V, 'v', 'V'}, {KEY_B, 'b', 'B'}, {KEY_N, 'n', 'N'},
    {KEY_M, 'm', 'M'},
};

// A US keyboard's keys without a text, as the desktop has them.
const HandsetKey desktopKeys[] = {
    {KEY_ESC, Qt::Key_Escape, 0}, {KEY_BACKSPACE, Qt::Key_Backspace, 0}, {KEY_TAB, Qt::Key_Tab, 0},
    {KEY_ENTER, Qt::Key_Return, 0}, {KEY_F1, Qt::Key_F1, 0}, {KEY_F2, Qt::Key_F2, 0},
    {KEY_F3, Qt::Key_F3, 0}, {KEY_F4, Qt::Key_F4, 0}, {KEY_F5, Qt::Key_F5, 0}, {KEY_F6, Qt::Key_F6, 0},
    {KEY_F7, Qt::Key_F7, 0}, {KEY_F8, Qt::Key_F8, 0}, {KEY_F9, Qt::Key_F9, 0},
    {KEY_F10, Qt::Key_F10, 0}, {KEY_F11, Qt::Key_F11, 0}, {KEY_F12, Qt::Key_F12, 0},
    {KEY_HOME, Qt::Key_Home, 0}, {KEY_END, Qt::Key_End, 0}, {KEY_INSERT, Qt::Key_Insert, 0},
    {KEY_DELETE, Qt::Key_Delete, 0}, {KEY_UP, Qt::Key_Up, 0}, {KEY_DOWN, Qt::Key_Down, 0},
    {KEY_LEFT, Qt::Key_Left, 0}, {KEY_RIGHT, Qt::Key_Right, 0}, {KEY_PAGEUP, Qt::Key_PageUp, 0},
    {KEY_PAGEDOWN, Qt::Key_PageDown, 0}, {KEY_COMPOSE, Qt::Key_Menu, 0},
};

// The modifier keys: Qt's evdev keyboard keeps their state from the special field.
struct ModifierKey
{
    quint16 keycode;
    Qt::Key key;
    quint8 modifier;
};

const ModifierKey modifierKeys[] = {
    {KEY_LEFTSHIFT, Qt::Key_Shift, modShift}, {KEY_RIGHTSHIFT, Qt::Key_Shift, modShift},
    {KEY_LEFTCTRL, Qt::Key_Control, modControl}, {KEY_RIGHTCTRL, Qt::Key_Control, modControl},
    {KEY_LEFTALT, Qt::Key_Alt, modAlt},
};

quint32 qtKeyOf(char c)
{
    return quint32(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

std::vector<Mapping> keymap()
{
    std::vector<Mapping> map;
    for (const HandsetKey &k : handsetKeys)
        map.push_back({k.keycode, k.text ? quint16(k.text) : noText, quint32(k.key), modPlain, 0, 0});
    for (const HandsetKey &k : desktopKeys)
        map.push_back({k.keycode, noText, quint32(k.key), modPlain, 0, 0});
    for (const TypingKey &k : typingKeys) {
        const bool letter = k.plain >= 'a' && k.plain <= 'z';
        const quint8 flags = letter ? isLetter : 0;
        map.push_back({k.keycode, quint16(k.plain), qtKeyOf(k.plain), modPlain, flags, 0});
        map.push_back({k.keycode, quint16(k.shifted), qtKeyOf(k.shifted), modShift, flags, 0});
    }
    for (const ModifierKey &k : modifierKeys)
        map.push_back({k.keycode, noText, quint32(k.key), modPlain, isModifier, k.modifier});
    return map;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: keymap OUTPUT.qmap\n";
        return 2;
    }
    const std::vector<Mapping> map = keymap();
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        err << "keymap: cannot write " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    QDataStream out(&file);
    out << fileMagic << fileVersion << quint32(map.size()) << quint32(0);
    for (const Mapping &m : map)
        out << m;
    if (!file.commit()) {
        err << "keymap: cannot write " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
