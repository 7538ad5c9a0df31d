#include "ZFieldKeys.h"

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

bool ZFieldKeys::leavesForm(bool next)
{
    QWidget *from = QApplication::focusWidget();
    if (!from)
        return false;
    QWidget *window = from->window();
    const auto after = [next](QWidget *w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *w = after(from); w && w != from; w = after(w)) {
        // The same candidates as the focus chain's own step takes.
        if (w->window() != window || !w->isEnabled() || !w->isVisibleTo(window) || w->focusProxy()
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        return w->isAncestorOf(from);
    }
    return false;
}
