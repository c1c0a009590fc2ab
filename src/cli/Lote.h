#pragma once

#include "cli/Comandos.h"
#include "cli/Console.h"
#include "guia/CamposGuia.h"

#include <QString>
#include <QStringList>

// A batch of slips from a CSV file, one per line, each checked exactly as
// the entry page checks it. Each slip that passes becomes a PDF in a folder
// (named as the window offers it, with a number added when two of the
// batch would take the same name) or a page of one PDF. A refused line is
// reported with its number and the rest go on. The lines are read as they
// come and at most a few slips are in hand at any time, so memory does not
// grow with the batch; the slips of a folder are written on every core.
class Lote
{
public:
    // The command's name ("lote"), which its messages start with.
    static QString comando();
    // The columns a batch file's header names, in any order.
    static const QStringList colunas;
    // Those the header must name; the others may be absent.
    static const QStringList colunasObrigatorias;

    struct Opcoes
    {
        QString csv;
        // One PDF per slip in this folder,
        QString pasta;
        // or every slip a page of this file (inside the folder when both are given).
        QString umPdf;
        // Slips written at once; 0: one per core.
        int tarefas = 0;
        // Field 10 worked out for the overdue lines whose atm column is empty.
        std::optional<CalculoAtm> calculoAtm;
    };

    struct Resumo
    {
        int geradas = 0;
        int recusadas = 0;
        // Reading or writing stopped before the end: what stopped it.
        QString interrupcao;
        // A line was refused for a SELIC month the table lacks.
        bool faltaramTaxas = false;
    };

    // Runs the batch in a running application: refused lines, the progress
    // line (when standard error is a terminal) and what stopped it go to
    // standard error. Refused lines never stop it.
    static Resumo executar(const Opcoes& opcoes, const Comandos::Contexto& contexto, const Console& console);

    // "N guias geradas, M recusadas".
    static QString textoResumo(const Resumo& resumo);

    // The name of the `n`th file (from 1) that would take `nome` in one
    // folder: "GPS ... .pdf", then "GPS ... (2).pdf", ...
    static QString nomeNumerado(const QString& nome, int n);
};
