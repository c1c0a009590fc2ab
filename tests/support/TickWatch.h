#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A timer that ticks every few milliseconds from start() on and keeps the
// longest wait between two ticks. A thread that blocks in a call shows a gap
// as long as the call; one that keeps its event loop running, short ones.
class TickWatch : public QObject
{
public:
    explicit TickWatch(int intervalMs = 20);

    void start();
    void stop();
    int ticks() const { return m_ticks; }
    // The time since the last tick counts as a gap too.
    qint64 longestGapMs() const;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
    bool m_running = false;
};
