#include "ZDialogWindows.h"

#include "ZApplication.h"
#include "ZFrameFit.h"
#include "ZInWindowDialogs.h"
#include "ZMainWidget.h"
#include "ZRunningDialogs.h"
#include "ZWaylandWindows.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

ZDialogWindows::ZDialogWindows(ZApplication *app)
    : QObject(app)
    , m_app(app)
{
    app->installEventFilter(this);
}

bool ZDialogWindows::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Hide:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!isDialogWindow(widget))
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped: the window system gets the parent
        // and the place with the window itself.
        adopt(widget);
        place(widget);
        break;
    case QEvent::Resize:
        // A box whose content grew while shown keeps its bottom edge.
        if (widget->isVisible())
            place(widget);
        break;
    default:
        scheduleFocusReturn();
        break;
    }
    return false;
}

bool ZDialogWindows::isDialogWindow(const QWidget *widget) const
{
    if (ZInWindowDialogs::isInWindow(widget))
        return true;
    if (!widget->isWindow() || widget == m_app->mainWidget())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
        return true;
    default:
        return false;
    }
}

QWidget *ZDialogWindows::windowBelow(const QWidget *dialog) const
{
    const QList<QWidget *> running = ZRunningDialogs::all();
    for (auto it = running.crbegin(); it != running.crend(); ++it) {
        if (*it != dialog && (*it)->isVisible())
            return *it;
    }
    QWidget *main = m_app->mainWidget();
    return main && main != dialog && main->isVisible() ? main : nullptr;
}

QWidget *ZDialogWindows::screenBelow(const QWidget *dialog) const
{
    const QList<QWidget *> running = ZRunningDialogs::all();
    for (auto it = running.crbegin(); it != running.crend(); ++it) {
        if (*it != dialog && (*it)->isVisible() && qobject_cast<ZMainWidget *>(*it))
            return *it;
    }
    return windowBelow(dialog);
}

void ZDialogWindows::adopt(QWidget *dialog)
{
    QWidget *below = windowBelow(dialog);
    QWindow *handle = dialog->windowHandle();
    // Over a window made smaller to fit its frame, a frame would not fit.
    if (handle && ZFrameFit::fitted())
        handle->setFlags(handle->flags() | Qt::FramelessWindowHint);
    if (below && handle && below->windowHandle() && below->windowHandle() != handle)
        handle->setTransientParent(below->windowHandle());
}

void ZDialogWindows::place(QWidget *dialog)
{
    QWidget *screen = screenBelow(dialog);
    if (!screen)
        return;
    // A dialog inside the main window is placed in its coordinates, as are the dialogs below it.
    const QRect area = !dialog->isWindow() && screen == dialog->parentWidget() ? screen->rect() : screen->geometry();
    if (qobject_cast<ZMainWidget *>(dialog)) {
        // As small as the window it covers, where that was made smaller.
        if (ZFrameFit::fitted() && dialog->size() != area.size())
            dialog->setFixedSize(area.size());
        if (dialog->geometry().topLeft() != area.topLeft())
            dialog->setGeometry(QRect(area.topLeft(), dialog->size()));
        return;
    }
    int top = area.top();
    if (auto *main = qobject_cast<ZMainWidget *>(screen)) {
        if (QWidget *title = main->titleBarWidget(); title && title->isVisible())
            top += title->geometry().bottom() + 1;
    }
    // Full width, so that no soft key of the window below shows beside the box's own.
    // A box of the screen's height, over a window made smaller to fit its frame.
    if (ZFrameFit::fitted() && dialog->minimumHeight() > area.height())
        dialog->setMinimumHeight(area.height());
    const int width = qMax(qMin(dialog->maximumWidth(), area.width()), dialog->minimumWidth());
    // Shorter where the title bar would be covered, never below what the box's
    // content needs: then it covers the title bar rather than leave the window.
    const int belowTitle = area.bottom() + 1 - top;
    const int height = qBound(qMin(dialog->minimumHeight(), area.height()), qMin(dialog->height(), belowTitle), area.height());
    const QRect box(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height);
    ZWaylandWindows::holdSize(dialog, box.size());
    if (dialog->geometry() != box)
        dialog->setGeometry(box);
}

void ZDialogWindows::scheduleFocusReturn()
{
    // Later, once the hiding is through: a dialog often ends only to let the
    // next one open (a question, then the progress box), which takes the focus.
    if (m_focusReturnPending)
        return;
    m_focusReturnPending = true;
    QTimer::singleShot(0, this, &ZDialogWindows::returnFocus);
}

void ZDialogWindows::returnFocus()
{
    m_focusReturnPending = false;
    QWidget *target = windowBelow(nullptr);
    if (target && !target->isActiveWindow())
        target->activateWindow();
}
