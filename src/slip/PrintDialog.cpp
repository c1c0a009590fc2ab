#include "slip/PrintDialog.h"

#include <QList>
#include <QPrintDialog>
#include <QPrinter>

namespace {

struct Answer
{
    bool accept;
    std::function<void(QPrinter&)> choice;
};

struct State
{
    bool testMode = false;
    QList<Answer> answers;
    QList<PrintDialog::Shown> shown;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

bool PrintDialog::exec(QPrinter& printer, QWidget* parent)
{
    State& s = state();
    if (!s.testMode) {
        QPrintDialog dialog(&printer, parent);
        // One page, nothing to select: keep the dialog to printer and copies.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    }
    s.shown.append({ printer.printerName(), printer.pageLayout().pageSize().id(), printer.docName() });
    if (s.answers.isEmpty())
        return false;
    const Answer answer = s.answers.takeFirst();
    if (answer.accept && answer.choice)
        answer.choice(printer);
    return answer.accept;
}

void PrintDialog::setTestMode(bool on)
{
    state().testMode = on;
    state().answers.clear();
    state().shown.clear();
}

bool PrintDialog::testMode()
{
    return state().testMode;
}

void PrintDialog::setNextAnswer(bool accept, std::function<void(QPrinter&)> choice)
{
    state().answers.append({ accept, std::move(choice) });
}

QList<PrintDialog::Shown> PrintDialog::shown()
{
    return state().shown;
}

void PrintDialog::clearShown()
{
    state().shown.clear();
}
