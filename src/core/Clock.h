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
