#pragma once

#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

// The monotonic clock in nanoseconds, as the start-up driver reads it too.
inline long long probeNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Marks the end of a start-up step for the driver: "PHASE <name> <ns>".
inline void probePhase(const char* name)
{
    std::printf("PHASE %s %lld\n", name, probeNow());
}

// Ends a start-up measurement: once a window of the given class has painted
// for the first time, prints the monotonic clock in nanoseconds
// ("FIRST_PAINT <ns>") and ends the process on the spot, since nothing after
// that moment is measured.
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(const char* windowClass)
        : m_windowClass(windowClass)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        if (!static_cast<QWidget*>(watched)->window()->inherits(m_windowClass))
            return false;
        // Let the paint happen first: the moment wanted is when it is done.
        watched->removeEventFilter(this);
        watched->event(event);
        std::printf("FIRST_PAINT %lld\n", probeNow());
        std::fflush(stdout);
        _exit(0);
    }

private:
    const char* m_windowClass;
};
