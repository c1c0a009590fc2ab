#include "support/TickWatch.h"

TickWatch::TickWatch(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
        ++m_ticks;
    });
}

void TickWatch::start()
{
    m_clock.start();
    m_last = 0;
    m_longest = 0;
    m_ticks = 0;
    m_running = true;
    m_timer.start();
}

void TickWatch::stop()
{
    if (!m_running)
        return;
    m_longest = qMax(m_longest, m_clock.elapsed() - m_last);
    m_running = false;
    m_timer.stop();
}

qint64 TickWatch::longestGapMs() const
{
    return m_running ? qMax(m_longest, m_clock.elapsed() - m_last) : m_longest;
}
