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
    if (key == LeftSoftKey || key == RightSoftKey) {
        for (const int k : ZSoftKey::keysOf(key == LeftSoftKey ? ZSoftKey::LEFT : ZSoftKey::RIGHT))
            names << nameOf(k);
        return names;
    }
    const QString own = nameOf(key);
    if (!own.isEmpty() && own != handsetName)
        names << own + (held ? QStringLiteral("+") : QString());
    if (held) {
        if (const int end = ZListBox::rowEndKey(key))
            names << nameOf(end);
    }
    return names;
}
