#pragma once

#include "gui/print/PrintQueue.h"
#include "slip/SlipReport.h"

#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

// Printing the page as last filled: the print dialog (preset to the
// system's default printer and A4), then one job named "Report" while a
// window offers to cancel it. On a printer whose resolution the print system
// tells, the bars go on its grid of dots; one that prints a barcode below
// 180 dpi is named to the user first, with a finer mode to choose, and
// prints only if the user still wants it. Printed to a file, or on a printer
// whose resolution is not told, the bars take the widths that read at any
// resolution.
class SlipPrinter
{
public:
    struct Resultado
    {
        enum class Estado { Impresso, Cancelado, Falhou };
        Estado estado = Estado::Cancelado;
        // What to tell the user when the print failed; empty otherwise.
        QString falha;
    };

    // Before Qt's first printer call, when the user confirms the dialog and
    // again before the job goes out, the print system is asked on a thread of
    // its own whether it answers; the windows keep repainting meanwhile. A
    // silent one ends the print with mensagemSemResposta() within seconds.
    // `perguntar` puts a Yes/No question to the user and says whether the
    // answer was Yes; without it the question goes to a message box.
    static Resultado imprimir(const SlipReport& relatorio, QWidget* parent,
        const std::function<bool(const QString&)>& perguntar = {});

    // The question asked before printing a barcode on a printer that prints
    // at `atual`, below what the bars need; `oferecidas` are the resolutions
    // the printer offers.
    static QString perguntaResolucaoBaixa(const QString& impressora, const PrintQueue::Resolution& atual,
        const QList<PrintQueue::Resolution>& oferecidas);

    // What the user is told when the print system does not answer, wherever
    // that is found: the one place for that text.
    static QString mensagemSemResposta();

    // Runs once the cancel window is up, before anything is sent: a test
    // presses Cancel, or changes the print system under the job.
    static void setAoMostrarProgressoForTest(std::function<void(QProgressDialog&)> gancho);
};
