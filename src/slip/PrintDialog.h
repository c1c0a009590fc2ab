#pragma once

#include <QPageSize>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The print dialog as a seam: a test answers it without a dialog appearing
// and sees what the user would have been offered.
class PrintDialog
{
public:
    // What the dialog was opened with.
    struct Shown
    {
        QString printerName;
        QPageSize::PageSizeId pageSize;
        QString docName;
    };

    // Shows the dialog for `printer`; true when the user confirmed.
    static bool exec(QPrinter& printer, QWidget* parent);

    // Test mode: no dialog appears; each exec() takes the next queued answer,
    // then cancels. `choice` stands for what the user sets in the dialog
    // (another printer, a file) and runs on the printer before it is used.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(bool accept, std::function<void(QPrinter&)> choice = {});
    static QList<Shown> shown();
    static void clearShown();
};
