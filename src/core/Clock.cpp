#include "core/Clock.h"

#include <QElapsedTimer>

#include <memory>

namespace {
Clock& systemClock()
{
    static Clock clock;
    return clock;
}
std::unique_ptr<Clock> g_replacement;

Clock& current()
{
    return g_replacement ? *g_replacement : systemClock();
}
} // namespace

QDateTime Clock::now()
{
    return current().currentDateTime();
}

qint64 Clock::elapsedMs()
{
    return current().currentElapsedMs();
}

void Clock::setInstance(Clock* clock)
{
    g_replacement.reset(clock);
}

QDateTime Clock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

qint64 Clock::currentElapsedMs() const
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}
