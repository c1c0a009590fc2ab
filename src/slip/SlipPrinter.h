#pragma once

#include "slip/SlipReport.h"

#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

// Printing the page as last filled: the print dialog (preset to the
// system's default printer and A4), then one job named "Report" while a
// window offers to cancel it.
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
    static Resultado imprimir(const SlipReport& relatorio, QWidget* parent);

    // What the user is told when the print system does not answer, wherever
    // that is found: the one place for that text.
    static QString mensagemSemResposta();

    // Runs once the cancel window is up, before anything is sent: a test
    // presses Cancel, or changes the print system under the job.
    static void setAoMostrarProgressoForTest(std::function<void(QProgressDialog&)> gancho);
};
