#pragma once

#include <QString>

// What the print system (CUPS) says of one queue and its jobs. Every request
// goes over a connection that gives up after a few seconds, so a scheduler
// that stopped answering cannot hang the program.
class PrintQueue
{
public:
    enum class State { Accepting, NotAccepting, NotFound, Unreachable };

    // The queue of a printer name as Qt gives it ("queue" or "queue/instance").
    static QString queueName(const QString& printerName);

    static State state(const QString& queue);
    // The highest id among the jobs the scheduler keeps for the queue
    // (finished ones included); 0 for none, -1 when it cannot be asked.
    static int lastJobId(const QString& queue);
    // The id of a job on the queue named `title` with an id above `after`;
    // 0 when there is none.
    static int jobAfter(const QString& queue, int after, const QString& title);

    // True when the last request this thread made to the print system
    // through libcups failed: Qt submits a job without reporting the answer.
    static bool lastRequestFailed();
};
