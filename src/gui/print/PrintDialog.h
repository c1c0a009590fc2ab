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
    // The same, with a check that runs when the user confirms, before Qt sets
    // the printer up for the choice: false closes the dialog as cancelled.
    static bool exec(QPrinter& printer, QWidget* parent, const std::function<bool()>& aoConfirmar);

    // Test mode: no dialog appears; each exec() takes the next queued answer,
    // then cancels. `choice` stands for what the user sets in the dialog
    // (another printer, a file) and runs on the printer before it is used;
    // the check of exec() runs after it.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(bool accept, std::function<void(QPrinter&)> choice = {});
    static QList<Shown> shown();
    static void clearShown();
};
