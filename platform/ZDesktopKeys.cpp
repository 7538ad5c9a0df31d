/*
 * Builds key names from Qt's portable key text and the keys that ZSoftKey and ZListBox map, so
 * help texts follow a change in those mappings.
 */
#include "ZDesktopKeys.h"

#include "ZListBox.h"
#include "ZSoftKey.h"

#include <QGuiApplication>
#include <QKeySequence>

namespace {
QString nameOf(int key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}
}

bool ZDesktopKeys::onDesktop()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("linuxfb") && platform != QLatin1String("eglfs");
}

QStringList ZDesktopKeys::standIns(int key, bool held, const QString &handsetName)
{
    QStringList names;
    // Soft keys return early: held and handsetName have no effect on them.
    if (key == LeftSoftKey || key == RightSoftKey) {
        for (const int k : ZSoftKey::keysOf(key == LeftSoftKey ? ZSoftKey::LEFT : ZSoftKey::RIGHT))
            names << nameOf(k);
        return names;
    }
    // The arrow keys are the joystick's own directions, whatever the language
    // calls them.
    const bool joystick = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const QString own = nameOf(key);
    if (!joystick && !own.isEmpty() && own != handsetName)
        names << own + (held ? QStringLiteral("+") : QString());
    if (held) {
        // The arrow keys reach this step too, although their own names were left out above; a
        // result of 0 adds nothing.
        if (const int end = ZListBox::rowEndKey(key))
            names << nameOf(end);
    }
    return names;
}
