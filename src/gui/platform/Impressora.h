#pragma once

#include <QString>

#include <functional>

// The start-up check for a usable default printer, asked of the print system
// (CUPS). Nothing here raises: every failure reads as "no printer". A print
// server that has not answered the whole check within five seconds
// (PrazoImpressao) counts as none, instead of hanging the start, whether it
// stays silent or passes its answer on a byte at a time; a slow one that
// answers within that time still counts.

// The default destination's name as the print system knows it ("queue" or
// "queue/instance"); empty when there is none or it cannot be read.
QString NomeImpressoraPadrao();

// True when there is a default printer that the print system finds by its
// name and can describe in full.
bool ImpressoraPadraoValida();

enum class RespostaImpressao {
    // A reply came, with or without a default printer.
    Respondeu,
    // Nothing listens: every print call fails at once.
    SemServidor,
    // Connected, or trying to, but no reply within the bounds: Qt's own
    // printer calls would wait minutes.
    Silencio,
};

// One request to the print system within the same deadline as the check
// above. Blocks for those five seconds at most: the print path asks it on a
// thread of its own before each of Qt's printer calls.
RespostaImpressao ConsultarSistemaImpressao();

// The printer's name out of a printer-list entry of the form
// "name on port" (or "name em port"): the text before the separator; an entry
// with neither separator is a name already.
QString CortarNomeImpressora(const QString& entrada);

// Replaces the answer of ImpressoraPadraoValida() so the start-up can be
// tested without a print system; an empty function restores the real check.
void setImpressoraPadraoValidaForTest(std::function<bool()> check);
