#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Keeps track of the modal windows whose exec() is running, innermost last, so
// that the application-wide close key and the tests can find the topmost one.
class ZRunningDialogs
{
public:
    static QWidget *top();
    static QList<QWidget *> all();

    // Registers a dialog for the lifetime of the guard; exec() implementations
    // hold one around their nested event loop.
    class Guard
    {
    public:
        explicit Guard(QWidget *dialog);
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        QWidget *m_dialog;
    };

private:
    static QList<QPointer<QWidget>> &stack();
};
