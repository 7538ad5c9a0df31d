/*
 * Turns Up and Down into a direction and moves the focus along Qt's focus chain to the nearest
 * widget that takes it, staying within the screen of the focused widget.
 */
#include "ZFieldKeys.h"

#include "ZInWindowDialogs.h"

#include <QApplication>
#include <QWidget>

std::optional<bool> ZFieldKeys::step(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return false;
    case Qt::Key_Down:
        return true;
    default:
        return std::nullopt;
    }
}

void ZFieldKeys::moveFocus(bool next)
{
    QWidget *from = QApplication::focusWidget();
    QWidget *screen = from ? ZInWindowDialogs::screenOf(from) : nullptr;
    if (!screen)
        return;
    const auto after = [next](QWidget *w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    // The chain is circular, so coming back to the starting widget ends the walk with the focus
    // unmoved.
    for (QWidget *w = after(from); w && w != from; w = after(w)) {
        // The same candidates as the focus chain's own step takes.
        if (ZInWindowDialogs::screenOf(w) != screen || !w->isEnabled() || !w->isVisibleTo(screen) || w->focusProxy()
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        if (!w->isAncestorOf(from))
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}
