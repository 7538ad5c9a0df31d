#pragma once

// Answers the file commands' dialogs by real keys as each comes on top, and
// keeps a log of every dialog that did (its object name, title and text).

#include "KeyDriver.h"
#include "ZMessageDlg.h"
#include "ZPopup.h"
#include "ZRunningDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

class DialogScript : public QObject
{
public:
    struct Seen
    {
        QString name;
        QString title;
        QString text;
    };

    DialogScript()
    {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &DialogScript::poll);
        m_timer.start();
        qApp->installEventFilter(this);
    }

    // When a dialog of that object name is on top: act on it.
    DialogScript &on(const QString &name, std::function<void(QWidget *)> action)
    {
        m_steps.append({name, std::move(action), false});
        return *this;
    }
    // For a box shown without exec() (progress): act as it is shown, before
    // the operation behind it goes on.
    DialogScript &onShow(const QString &name, std::function<void(QWidget *)> action)
    {
        m_steps.append({name, std::move(action), true});
        return *this;
    }
    // When a dialog of that object name is on top: press key on it.
    DialogScript &answer(const QString &name, int key)
    {
        return on(name, [key](QWidget *d) { KeyDriver::click(d, key); });
    }

    const QList<Seen> &seen() const { return m_seen; }
    QStringList names() const
    {
        QStringList out;
        for (const Seen &s : m_seen)
            out << s.name;
        return out;
    }
    bool done() const { return m_steps.isEmpty(); }

protected:
    // Every box is logged when it is shown, even one that closes before the
    // next poll.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *m = qobject_cast<ZMessageDlg *>(watched))
                m_seen.append({m->objectName(), m->title(), m->text()});
            else if (auto *p = qobject_cast<ZPopup *>(watched))
                m_seen.append({p->objectName(), p->title(), p->instructText()});
            else
                return false;
            if (!m_steps.isEmpty() && m_steps.first().atShow && m_steps.first().name == watched->objectName())
                m_steps.takeFirst().action(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    void poll()
    {
        QWidget *top = ZRunningDialogs::top();
        if (!top || top == m_last || !top->isVisible())
            return;
        m_last = top;
        if (!m_steps.isEmpty() && !m_steps.first().atShow && m_steps.first().name == top->objectName()) {
            const auto step = m_steps.takeFirst();
            step.action(top);
        }
        // The same box may come on top again after an inner one closed.
        QTimer::singleShot(0, this, [this, top] {
            if (ZRunningDialogs::top() != top)
                m_last = nullptr;
        });
    }

    struct Step
    {
        QString name;
        std::function<void(QWidget *)> action;
        bool atShow;
    };
    QTimer m_timer;
    QList<Step> m_steps;
    QList<Seen> m_seen;
    QPointer<QWidget> m_last;
};
