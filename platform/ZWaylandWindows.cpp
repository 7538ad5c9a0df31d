/*
 * Adapts the program's windows to a Wayland compositor at set points of its life:
 * beforeApplication() has to run before the application object exists, installOn() once the
 * platform name is known, and guardTeardown() at the end. In between, the event filter fits the
 * main window to the output whenever it is shown.
 */
#include "ZWaylandWindows.h"

#include "ZApplication.h"
#include "ZMainWidget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
// Far longer than the display takes to go when it does.
constexpr std::chrono::seconds teardownLimit(3);

// Room a desktop's panel takes at an edge of the output (Weston's is 32 pixels).
constexpr int panelRoom = 48;

bool fillsOutput(const QWidget *window, bool fullScreenMode)
{
    if (fullScreenMode)
        return true;
    const QScreen *screen = window->screen();
    if (!screen)
        return false;
    const QSize output = screen->size();
    // One tight direction is enough: a 240 x 320 window fills a 320 x 360 output, as 360 < 320 +
    // 48, while an 800 x 600 output leaves it room.
    return output.width() < window->width() + panelRoom || output.height() < window->height() + panelRoom;
}
}

int &ZWaylandWindows::beforeApplication(int &argc)
{
    static const char decorations[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";
    if (!qEnvironmentVariableIsSet(decorations))
        qputenv(decorations, "1");
    return argc;
}

void ZWaylandWindows::installOn(ZApplication *app)
{
    // The filter is a child of app, which deletes it.
    if (onWayland())
        app->installEventFilter(new ZWaylandWindows(app));
}

bool ZWaylandWindows::onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void ZWaylandWindows::fitToOutput(QWidget *window, bool fullScreenMode)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    const Qt::WindowStates states = handle->windowStates();
    // Only the full-screen bit changes; other states, such as maximized, are carried over.
    handle->setWindowStates(fillsOutput(window, fullScreenMode) ? states | Qt::WindowFullScreen
                                                                : states & ~Qt::WindowFullScreen);
}

void ZWaylandWindows::holdSize(QWidget *dialog, const QSize &size)
{
    if (QWindow *handle = dialog->windowHandle(); handle && onWayland()) {
        handle->setMinimumSize(size);
        handle->setMaximumSize(size);
    }
}

void ZWaylandWindows::guardTeardown(int exitCode)
{
    if (!onWayland())
        return;
    // Detached, so that a normal end of the process does not wait for the thread but takes it
    // along. _Exit() runs no destructors or exit handlers and need not flush streams, hence the
    // fflush() before it.
    std::thread([exitCode] {
        std::this_thread::sleep_for(teardownLimit);
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }).detach();
}

ZWaylandWindows::ZWaylandWindows(ZApplication *app)
    : QObject(app)
    , m_app(app)
{
}

bool ZWaylandWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Sent before the window is mapped: the surface goes up in the state it is to have.
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched == m_app->mainWidget()) {
        auto *window = static_cast<QWidget *>(watched);
        const auto *main = qobject_cast<const ZMainWidget *>(window);
        fitToOutput(window, main && main->getFullScreenMode());
    }
    // Not consumed: the window still gets its show event.
    return false;
}
