/*
 * Watches a list's key events and calls the jump function once when Up or Down stays pressed for
 * the hold time. The events still reach the list, so its ordinary movement goes on meanwhile.
 */
#include "ZRowEnds.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

ZRowEnds::ZRowEnds(QWidget *list, const Jump &jump)
    : QObject(list)
    , m_jump(jump)
    , m_hold(new QTimer(this))
{
    m_hold->setSingleShot(true);
    m_hold->setInterval(1000);
    connect(m_hold, &QTimer::timeout, this, [this] { m_jump(m_heldEnd); });
    list->installEventFilter(this);
}

void ZRowEnds::setHoldTime(int ms)
{
    m_hold->setInterval(ms);
}

bool ZRowEnds::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        // Auto-repeats are left out, or each would restart the timer and the hold would never
        // complete.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !key->isAutoRepeat()) {
            m_heldEnd = key->key() == Qt::Key_Up ? First : Last;
            m_hold->start();
        } else if (!key->isAutoRepeat()) {
            m_hold->stop(); // another key: the hold is over
        }
        break;
    }
    case QEvent::KeyRelease:
        // Some platforms send a release with every auto-repeat; only the real one ends the hold.
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_hold->stop();
        break;
    // The key's release may now go to another widget, so the hold ends here.
    case QEvent::FocusOut:
    case QEvent::Hide:
        m_hold->stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
