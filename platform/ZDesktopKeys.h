#pragma once

#include <QString>
#include <QStringList>

// Which desktop keys stand for a handset key, as this platform maps them, for
// texts that teach the keys (the help, the menus). Nothing here is a table of
// its own: a key is named by its own code's desktop name (F1 for CALL) and by
// the keys the soft-key bar (ZSoftKey::keysOf) and the lists
// (ZListBox::rowEndKey) map onto it.
class ZDesktopKeys
{
public:
    // The soft keys themselves, which no window sees as keys of their own.
    static constexpr int LeftSoftKey = Qt::Key_Context1;
    static constexpr int RightSoftKey = Qt::Key_Context2;

    // True where a desktop keyboard stands in for the keypad: every platform
    // but a device's frame buffer (linuxfb, eglfs), whose keyboard is the keypad.
    static bool onDesktop();

    // The names of the desktop keys for handset key, leaving out a name equal
    // to handsetName and the arrow keys, which are the joystick; for its long press (held) the key's own name gets the
    // "+" and a key that does at once what the hold does follows ("F3+",
    // "Home").
    static QStringList standIns(int key, bool held, const QString &handsetName);
};
