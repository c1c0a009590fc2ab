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

    static Resultado imprimir(const SlipReport& relatorio, QWidget* parent);

    // Runs once the cancel window is up, before anything is sent: a test
    // presses Cancel, or changes the print system under the job.
    static void setAoMostrarProgressoForTest(std::function<void(QProgressDialog&)> gancho);
};
