/*
 * Watches move and resize events through an application-wide filter and shrinks a window whose
 * frame would not fit the screen's free area. Once any window has been shrunk, a shared flag stays
 * set and later events also push framed windows back inside that area. The filter consumes no
 * event.
 */
#include "ZFrameFit.h"

#include "ZApplication.h"
#include "ZWaylandWindows.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
bool s_fitted = false;
}

void ZFrameFit::installOn(ZApplication *app)
{
    if (!ZWaylandWindows::onWayland())
        app->installEventFilter(new ZFrameFit(app));
}

bool ZFrameFit::fitted()
{
    return s_fitted;
}

ZFrameFit::ZFrameFit(ZApplication *app)
    : QObject(app)
    , m_app(app)
{
}

bool ZFrameFit::eventFilter(QObject *watched, QEvent *event)
{
    // A window manager moves the window into its frame once it has made one.
    if ((event->type() != QEvent::Move && event->type() != QEvent::Resize) || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    const QWidget *main = m_app->mainWidget();
    // Until a main window is visible, a plain top-level window or dialog is fitted in its place;
    // popups and tool tips are not.
    const bool dialogFirst = window->isWindow() && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog)
        && !(main && main->isVisible());
    if (window == main || dialogFirst)
        fit(window);
    return false;
}

void ZFrameFit::fit(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QScreen *screen = window->screen();
    if (!handle || !screen || !window->isVisible())
        return;
    const QMargins frame = handle->frameMargins();
    // Null margins mean no frame has been reported yet, or there is none.
    if (frame.isNull())
        return;
    const QRect room = screen->availableGeometry();
    // With a free area of 240 x 320 and margins of 2, 20, 2 and 2 (left, top, right, bottom), the
    // client gets at most 236 x 298.
    const QSize client(qMin(window->width(), room.width() - frame.left() - frame.right()),
                       qMin(window->height(), room.height() - frame.top() - frame.bottom()));
    if (client.isEmpty())
        return;
    if (client != window->size()) {
        s_fitted = true;
        // This causes another resize event; by then the size matches, so the shrinking does not
        // repeat.
        window->setFixedSize(client);
    }
    if (!s_fitted)
        return;
    // Where the whole frame fits, wherever the manager put it (a manager that
    // started after the program keeps the window's place, frame or not).
    const QRect framed(window->frameGeometry().topLeft(),
                       QSize(client.width() + frame.left() + frame.right(), client.height() + frame.top() + frame.bottom()));
    // QRect::right() is left + width - 1, hence the + 1: a 240-wide frame in a 240-wide area at 0
    // can only go to 0.
    if (!room.contains(framed))
        window->move(qBound(room.left(), framed.left(), room.right() + 1 - framed.width()),
                     qBound(room.top(), framed.top(), room.bottom() + 1 - framed.height()));
}
