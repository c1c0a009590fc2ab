#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the print system (CUPS) says of one queue and its jobs. Each call
// ends within one overall deadline (PrazoImpressao), so a scheduler that
// stopped answering, or passes its answers on a byte at a time, cannot hang
// the program: past it, a call answers as for a scheduler that is not there.
class PrintQueue
{
public:
    enum class State { Accepting, NotAccepting, NotFound, Unreachable };

    // Dots per inch across and down the page; 0 when not known.
    struct Resolution
    {
        int horizontal = 0;
        int vertical = 0;
        bool isKnown() const { return horizontal > 0 && vertical > 0; }
        bool operator==(const Resolution& other) const
        {
            return horizontal == other.horizontal && vertical == other.vertical;
        }
    };
    struct Resolutions
    {
        // What the job will be printed at.
        Resolution current;
        // What the queue offers, as the scheduler lists it.
        QList<Resolution> supported;
    };

    // The queue of a printer name as Qt gives it ("queue" or "queue/instance").
    static QString queueName(const QString& printerName);

    static State state(const QString& queue);
    // The highest id among the jobs the scheduler keeps for the queue
    // (finished ones included); 0 for none, -1 when it cannot be asked.
    static int lastJobId(const QString& queue);
    // The id of a job on the queue named `title` with an id above `after`;
    // 0 when there is none.
    static int jobAfter(const QString& queue, int after, const QString& title);

    // The resolution a job sent to `printerName` ("queue" or
    // "queue/instance") will be printed at: the job's own choice first
    // (`jobOptions`, name and value in turn, as the print dialog leaves them),
    // then the options saved for the destination (lpoptions), then the
    // queue's default (CUPS answers 300 dpi for a driver that names none).
    // Unknown when none of them says.
    static Resolutions resolutions(const QString& printerName, const QStringList& jobOptions);
    // "180dpi", "120x60dpi", "600x600 dpi", "118dpcm", "300": how PPD
    // choices and options write a resolution (a bare number is in dots per
    // inch). Unknown for anything else, such as "Draft".
    static Resolution parseResolution(const QString& text);

    // True when the last request this thread made to the print system
    // through libcups failed: Qt submits a job without reporting the answer.
    static bool lastRequestFailed();
};
