/*
 * Keeps one stack of dialogs for the whole process: a Guard appends its dialog when made and takes
 * it off when it ends. Entries are QPointers, so top() and all() skip a dialog deleted meanwhile.
 */
#include "ZRunningDialogs.h"

QList<QPointer<QWidget>> &ZRunningDialogs::stack()
{
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

QWidget *ZRunningDialogs::top()
{
    auto &s = stack();
    for (auto it = s.crbegin(); it != s.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<QWidget *> ZRunningDialogs::all()
{
    QList<QWidget *> result;
    for (const auto &d : stack()) {
        if (d)
            result.append(d);
    }
    return result;
}

ZRunningDialogs::Guard::Guard(QWidget *dialog)
    : m_dialog(dialog)
{
    stack().append(dialog);
}

ZRunningDialogs::Guard::~Guard()
{
    auto &s = stack();
    // Searching from the end takes off the innermost entry of a dialog registered twice.
    const int at = s.lastIndexOf(QPointer<QWidget>(m_dialog));
    if (at >= 0)
        s.removeAt(at);
    s.removeIf([](const QPointer<QWidget> &d) { return d.isNull(); });
}
