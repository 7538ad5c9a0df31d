/*
 * Sends MPlayer batches of property questions, driven by a repeating timer during playback and a
 * single shot after a command. Both end in ask(), which records a sent batch in PlayerStatus; the
 * answers still open there hold back the next batch until they arrive or go stale.
 */
#include "PropertyPoll.h"

#include "PlayerStatus.h"

PropertyPoll::PropertyPoll(PlayerStatus *status, std::function<bool(const QByteArray &)> send, QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_send(std::move(send))
{
    m_interval.setInterval(intervalMs);
    connect(&m_interval, &QTimer::timeout, this, &PropertyPoll::ask);
    m_soon.setSingleShot(true);
    m_soon.setInterval(afterCommandMs);
    connect(&m_soon, &QTimer::timeout, this, &PropertyPoll::ask);
}

void PropertyPoll::setPlaying(bool playing)
{
    // Starting a running timer would begin its interval anew, so repeated calls could keep putting
    // off the next question.
    if (playing && !m_interval.isActive())
        m_interval.start();
    else if (!playing)
        m_interval.stop();
}

void PropertyPoll::askSoon()
{
    // Restarts the wait if it is already running, so a burst of commands leads to one batch, 120
    // ms after the last.
    m_soon.start();
}

void PropertyPoll::ask()
{
    if (!m_status->playing() || m_status->ended())
        return;
    // Answers lost (the player was busy opening, or printed nothing) must not
    // stop the questions for good.
    if (m_status->unanswered() > 0 && m_asked.isValid() && m_asked.elapsed() < staleMs)
        return;
    m_status->dropQuestions();
    const QList<QByteArray> &names = PlayerStatus::polledProperties();
    QByteArray questions;
    for (const QByteArray &name : names)
        questions += "pausing_keep_force get_property " + name + '\n';
    // Only questions that went out are recorded, since answers are matched to them by order.
    if (m_send(questions)) {
        m_status->queried(names);
        m_asked.start();
    }
}
