#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>
#include <unistd.h>

// Times orvane against a reference tool in runs that take turns, so that a
// machine or a disk that changes pace during a benchmark weighs on both.
// Before each run, prepare makes the source afresh and empties the
// destination, and what is left to write back is synced; neither is timed.
class TakingTurns
{
public:
    TakingTurns(int runs, const std::function<bool()> &prepare, const std::function<bool()> &ours,
                const std::function<bool()> &theirs)
    {
        for (int r = 0; r < runs; ++r) {
            m_ours.append(timed(prepare, ours));
            m_theirs.append(timed(prepare, theirs));
        }
    }

    // Seconds of each run, negative where it failed.
    const QList<double> &ours() const { return m_ours; }
    const QList<double> &theirs() const { return m_theirs; }
    // The medians in seconds, negative when any run failed.
    double oursMedian() const { return medianOf(m_ours); }
    double theirsMedian() const { return medianOf(m_theirs); }

private:
    static double timed(const std::function<bool()> &prepare, const std::function<bool()> &work)
    {
        if (!prepare())
            return -1;
        ::sync();
        QElapsedTimer t;
        t.start();
        return work() ? t.nsecsElapsed() / 1e9 : -1;
    }

    static double medianOf(QList<double> seconds)
    {
        std::sort(seconds.begin(), seconds.end());
        return seconds.isEmpty() || seconds.first() < 0 ? -1 : seconds.at(seconds.size() / 2);
    }

    QList<double> m_ours;
    QList<double> m_theirs;
};
