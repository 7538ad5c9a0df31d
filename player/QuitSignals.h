#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT turned into a signal of the event loop: the handler
// only writes the signal's number into a self-pipe, whose reading end the GUI
// thread watches. So a signal ends the front-end the same way as its close key.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // The first signal that arrived, 0 while none has.
    int caught() const { return m_caught; }

signals:
    void received(int sig);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    int m_caught = 0;
};
