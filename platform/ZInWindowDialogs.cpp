/*
 * Turns dialogs into child widgets of the main window while they are shown, and back into windows
 * when hidden. setVisible wraps the base call: the dialog is recorded and reparented before
 * showing, then raised and focused; on hiding, the focus is handed back first and parent and flags
 * are restored last. The list of shown dialogs, innermost last, is shared by these steps and by
 * the event filter, which keeps mouse and focus out of whatever lies outside a modal dialog.
 */
#include "ZInWindowDialogs.h"

#include "ZApplication.h"
#include "ZWaylandWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
// What is needed to undo the reparenting. The guarded pointers turn null when a widget is deleted
// while the dialog is up.
struct Shown
{
    QPointer<QWidget> dialog;
    QPointer<QWidget> parent; // its own, given back when it is hidden
    Qt::WindowFlags flags;
    QPointer<QWidget> focusBefore;
    QPointer<QWidget> focusInside; // setParent forgets it
    bool hiding = false;
};

// Innermost last.
QList<Shown> &shown()
{
    static QList<Shown> list;
    return list;
}

// The pointer leads into the list, so it must not be used after an entry is added or removed.
Shown *entryOf(const QWidget *dialog)
{
    for (Shown &s : shown()) {
        if (s.dialog == dialog)
            return &s;
    }
    return nullptr;
}

QWidget *mainWindow()
{
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
    return app ? app->mainWidget() : nullptr;
}

// isAncestorOf stops at window boundaries, so a popup opened from area counts as outside it.
bool within(const QWidget *widget, const QWidget *area)
{
    return widget && (widget == area || area->isAncestorOf(widget));
}

bool takesFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}
}

ZInWindowDialogs::ZInWindowDialogs(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ZInWindowDialogs *ZInWindowDialogs::instance()
{
    // The application owns the filter; the guarded pointer notices its deletion and lets a new one
    // be made.
    static QPointer<ZInWindowDialogs> filter;
    if (!filter)
        filter = new ZInWindowDialogs(QCoreApplication::instance());
    return filter;
}

void ZInWindowDialogs::setVisible(QWidget *dialog, bool visible, const std::function<void()> &base)
{
    // No change of visibility, so there is nothing to record or undo.
    if (visible == dialog->isVisible()) {
        base();
        return;
    }
    if (visible)
        beforeShow(dialog);
    else
        beforeHide(dialog);
    base();
    if (visible)
        afterShow(dialog);
    else
        afterHide(dialog);
}

void ZInWindowDialogs::beforeShow(QWidget *dialog)
{
    QWidget *host = mainWindow();
    if (!ZWaylandWindows::onWayland() || !host || host == dialog || !host->isVisible() || !dialog->isWindow()
        || entryOf(dialog))
        return;
    switch (dialog->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
        break;
    default:
        return;
    }
    instance();
    // Parent, flags and focus are read before setParent, which changes them.
    Shown entry{dialog, dialog->parentWidget(), dialog->windowFlags(), host->focusWidget(), dialog->focusWidget()};
    dialog->setParent(host, Qt::Widget);
    // As a window would, over what it covers.
    dialog->setAutoFillBackground(true);
    shown().append(entry);
    // Covers a dialog deleted without being hidden first; afterHide drops this connection.
    connect(dialog, &QObject::destroyed, instance(), [dialog] {
        shown().removeIf([dialog](const Shown &s) { return s.dialog.isNull() || s.dialog == dialog; });
    });
}

void ZInWindowDialogs::afterShow(QWidget *dialog)
{
    if (!entryOf(dialog))
        return;
    dialog->raise();
    focusInto(dialog);
}

void ZInWindowDialogs::beforeHide(QWidget *dialog)
{
    Shown *entry = entryOf(dialog);
    if (!entry)
        return;
    // The dialog is still visible here. The flag makes blocking() pass over it, or the filter
    // would pull the focus straight back in.
    entry->hiding = true;
    // Before Qt moves the focus on to whatever widget of the window follows.
    // The window's focus widget, also while the window is not the active one
    // (a compositor without a keyboard).
    if (!within(dialog->window()->focusWidget(), dialog))
        return;
    QWidget *back = entry->focusBefore;
    if (back && back->isVisible() && !within(back, dialog))
        back->setFocus(Qt::OtherFocusReason);
    else if (QWidget *below = blocking())
        focusInto(below);
    else if (QWidget *host = mainWindow())
        host->setFocus(Qt::OtherFocusReason);
}

void ZInWindowDialogs::afterHide(QWidget *dialog)
{
    Shown *entry = entryOf(dialog);
    if (!entry || dialog->isVisible())
        return;
    // A copy, as the next line destroys the entry.
    const Shown was = *entry;
    shown().removeIf([dialog](const Shown &s) { return s.dialog == dialog; });
    disconnect(dialog, &QObject::destroyed, instance(), nullptr);
    dialog->setParent(was.parent, was.flags);
}

bool ZInWindowDialogs::isInWindow(const QWidget *widget)
{
    return entryOf(widget) != nullptr;
}

QWidget *ZInWindowDialogs::screenOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || isInWindow(w))
            return w;
    }
    return nullptr;
}

// The innermost dialog that is visible and not being hidden decides alone: if it is modeless, the
// result is null.
QWidget *ZInWindowDialogs::blocking()
{
    const QList<Shown> &list = shown();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        QWidget *dialog = it->dialog;
        if (!dialog || it->hiding || !dialog->isVisible())
            continue;
        return dialog->windowModality() != Qt::NonModal || dialog->testAttribute(Qt::WA_ShowModal) ? dialog : nullptr;
    }
    return nullptr;
}

// Does nothing if the focus is already inside. Otherwise tries the dialog's own focus widget, the
// one remembered from before reparenting, the first tab stop in its focus chain, and at last the
// dialog itself.
void ZInWindowDialogs::focusInto(QWidget *dialog)
{
    if (within(dialog->window()->focusWidget(), dialog))
        return;
    const Shown *entry = entryOf(dialog);
    for (QWidget *had : {dialog->focusWidget(), entry ? entry->focusInside.data() : nullptr}) {
        if (had && had != dialog && dialog->isAncestorOf(had) && had->isVisible() && had->isEnabled()) {
            had->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog && dialog->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (takesFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    dialog->setFocus(Qt::OtherFocusReason);
}

bool ZInWindowDialogs::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::FocusIn:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    QWidget *top = blocking();
    auto *widget = static_cast<QWidget *>(watched);
    // Events inside the modal dialog, or in other windows such as popups, pass through.
    if (!top || within(widget, top) || !within(widget, mainWindow()))
        return false;
    // Mouse and wheel events are swallowed. A focus change has already happened, so it is answered
    // by moving the focus back into the dialog.
    if (event->type() != QEvent::FocusIn)
        return true;
    focusInto(top);
    return false;
}
