#pragma once

#include <QtGlobal>

#include <functional>

// The speed of a copy and the time it has left, smoothed so that what the box
// shows moves calmly: the bytes done are sampled at most every SampleMs, each
// sample's speed weighs a part (Weight) into the shown one, both figures stay
// as they are between samples, and nothing is known before the run has gone
// on for a second (the first blocks go to the page cache at memory speed).
class ZRateMeter
{
public:
    // clockMs gives a monotonic time in milliseconds.
    explicit ZRateMeter(std::function<qint64()> clockMs);

    static constexpr qint64 SampleMs = 500;
    static constexpr qint64 SettleMs = 1000;
    static constexpr double Weight = 0.3;

    // A run of total bytes starts now.
    void start(qint64 total);
    // done bytes are written by now; returns true when the figures changed.
    bool sample(qint64 done);
    bool known() const { return m_known; }
    qint64 bytesPerSecond() const { return qint64(m_speed); }
    // The seconds the rest took at the speed of the last sample; -1 for none
    // worth telling (no speed, or longer than MostSeconds).
    qint64 secondsLeft() const { return m_left; }
    static constexpr qint64 MostSeconds = 100 * 3600 - 1;

private:
    std::function<qint64()> m_clock;
    qint64 m_total = 0;
    qint64 m_start = 0;
    qint64 m_left = -1;
    qint64 m_lastTime = 0;
    qint64 m_lastDone = 0;
    double m_speed = 0; // bytes per second
    bool m_known = false;
};
