#pragma once

#include <QDate>
#include <QDateTime>

// The program's only source of "now". Tests replace it to fix today's date.
class Clock
{
public:
    virtual ~Clock() = default;

    static QDateTime now();
    static QDate today() { return now().date(); }
    // Milliseconds from a steady source; used for short intervals (key windows).
    static qint64 elapsedMs();

    // Takes ownership; nullptr restores the system clock.
    static void setInstance(Clock* clock);

protected:
    virtual QDateTime currentDateTime() const;
    virtual qint64 currentElapsedMs() const;
};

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
