#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class PlayerStatus;

// Asks MPlayer for its state (PlayerStatus::polledProperties) with
// "pausing_keep_force get_property", which never changes whether it plays:
// about twice a second while it plays, and once shortly after a command that may
// have changed something. Nothing more is asked while earlier questions wait
// for their answers, so a player that does not answer is not flooded.
class PropertyPoll : public QObject
{
    Q_OBJECT
public:
    static constexpr int intervalMs = 500;
    static constexpr int afterCommandMs = 120;
    static constexpr int staleMs = 2000;

    // send writes the questions to the player; false when they could not go.
    PropertyPoll(PlayerStatus *status, std::function<bool(const QByteArray &)> send, QObject *parent = nullptr);

    void setPlaying(bool playing);
    void askSoon();
    void ask();

private:
    PlayerStatus *m_status;
    std::function<bool(const QByteArray &)> m_send;
    QTimer m_interval;
    QTimer m_soon;
    QElapsedTimer m_asked;
};
