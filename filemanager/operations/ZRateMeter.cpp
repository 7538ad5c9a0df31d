/*
 * Turns byte counts and clock readings into a smoothed speed and a remaining time, both held
 * between accepted samples.
 */
#include "ZRateMeter.h"

#include <cmath>
#include <utility>

ZRateMeter::ZRateMeter(std::function<qint64()> clockMs)
    : m_clock(std::move(clockMs))
{
}

void ZRateMeter::start(qint64 total)
{
    m_total = total;
    m_left = -1;
    m_start = m_lastTime = m_clock();
    m_lastDone = 0;
    m_speed = 0;
    m_known = false;
}

bool ZRateMeter::sample(qint64 done)
{
    const qint64 now = m_clock();
    const qint64 elapsed = now - m_lastTime;
    if (elapsed < SampleMs)
        return false;
    const double speed = double(done - m_lastDone) * 1000.0 / double(elapsed);
    m_lastTime = now;
    m_lastDone = done;
    // The baseline has already moved on, so earlier settling samples stay out of the first speed.
    if (now - m_start < SettleMs)
        return false;
    // The first sample after the settling time starts the average.
    m_speed = m_known ? m_speed + Weight * (qMax(0.0, speed) - m_speed) : qMax(0.0, speed);
    m_known = true;
    // 900 bytes left at 400 per second are 2.25, rounded up to 3 seconds.
    const double left = m_speed < 1 ? -1 : std::ceil(double(qMax<qint64>(0, m_total - done)) / m_speed);
    m_left = left < 0 || left > double(MostSeconds) ? -1 : qint64(left);
    return true;
}
