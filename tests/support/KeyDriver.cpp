/*
 * Sends made-up key events straight to widgets, and polls for modal dialogs so that a test can
 * answer one from inside the call that blocks on it. Events go through sendEvent, so the key's
 * handlers have run by the time it returns. The dialog side needs a running event loop, normally
 * the dialog's own, because a timer does the looking.
 */
#include "KeyDriver.h"

#include "ZRunningDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
QWidget *target(QWidget *w)
{
    if (!w)
        return QApplication::focusWidget();
    QWidget *focus = w->focusWidget();
    return focus && focus->isVisible() ? focus : w;
}
}

void KeyDriver::click(QWidget *w, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QWidget *t = target(w);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(t, &press);
    QPointer<QWidget> alive(t);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(t, &release);
}

void KeyDriver::press(QWidget *w, int key, bool autoRepeat)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target(w), &e);
}

void KeyDriver::release(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target(w), &e);
}

QWidget *KeyDriver::topDialog()
{
    return ZRunningDialogs::top();
}

void KeyDriver::whenDialogRuns(std::function<void(QWidget *)> action, int timeoutMs)
{
    // A dialog already on top must not be taken for the new one.
    QPointer<QWidget> before(ZRunningDialogs::top());
    auto *timer = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, qApp, [=] {
        QWidget *top = ZRunningDialogs::top();
        const bool fresh = top && top != before.data() && top->isVisible();
        // A timeout only warns and action is not called, so the test has to notice the missing
        // answer itself.
        if (fresh || clock->elapsed() > timeoutMs) {
            // The timer stops before action runs: action may enter another event loop, and a
            // further tick there would read the deleted clock.
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (fresh)
                action(top);
            else
                qWarning("KeyDriver: no dialog ran within %d ms", timeoutMs);
        }
    });
    timer->start();
}

void KeyDriver::answerNextDialog(int key, int timeoutMs)
{
    whenDialogRuns([key](QWidget *d) { click(d, key); }, timeoutMs);
}
