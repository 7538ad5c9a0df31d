/*
 * Filters the application's events until a top-level widget paints, then prints one marker line to
 * standard error. The filter is installed only when the environment variable is set, and removes
 * itself at that first paint.
 */
#include "ZFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

void ZFrameProbe::startFromEnvironment(QObject *application)
{
    if (qEnvironmentVariableIsSet("EZX_FIRST_FRAME"))
        application->installEventFilter(new ZFrameProbe(application));
}

ZFrameProbe::ZFrameProbe(QObject *parent)
    : QObject(parent)
{
}

bool ZFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
        // The window's children paint within the same repaint; report after it.
        QCoreApplication::instance()->removeEventFilter(this);
        // A zero timer fires only after control is back in the event loop.
        QTimer::singleShot(0, this, [] {
            std::fputs(Line, stderr);
            std::fflush(stderr);
        });
    }
    return false;
}
