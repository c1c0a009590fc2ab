#pragma once

#include "core/Clock.h"

// A clock that stands still until moved; for tests.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime& now)
        : m_now(now)
    {
    }
    void set(const QDateTime& now) { m_now = now; }
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_elapsed += ms;
    }

protected:
    QDateTime currentDateTime() const override { return m_now; }
    qint64 currentElapsedMs() const override { return m_elapsed; }

private:
    QDateTime m_now;
    qint64 m_elapsed = 0;
};
