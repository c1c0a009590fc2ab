#include "gui/print/PrintDialog.h"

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

// Qt's dialog reads the chosen printer's details from the print system as
// it accepts; the check comes first, so a print server that went silent
// while the dialog was open does not hang the window there.
class CheckedPrintDialog : public QPrintDialog
{
public:
    CheckedPrintDialog(QPrinter* printer, QWidget* parent, const std::function<bool()>& check)
        : QPrintDialog(printer, parent)
        , m_check(check)
    {
    }

    void accept() override
    {
        if (m_check && !m_check()) {
            reject();
            return;
        }
        QPrintDialog::accept();
    }

private:
    std::function<bool()> m_check;
};

} // namespace

bool PrintDialog::exec(QPrinter& printer, QWidget* parent)
{
    return exec(printer, parent, {});
}

bool PrintDialog::exec(QPrinter& printer, QWidget* parent, const std::function<bool()>& aoConfirmar)
{
    State& s = state();
    if (!s.testMode) {
        CheckedPrintDialog dialog(&printer, parent, aoConfirmar);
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
    return answer.accept && (!aoConfirmar || aoConfirmar());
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
