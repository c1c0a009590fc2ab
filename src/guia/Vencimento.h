#pragma once

#include "core/Clock.h"

#include <QDate>
#include <QString>

#include <optional>

// Due date of a slip (field 2) from its period and payment code, the
// handling of the period field's exit on the entry page, and the overdue
// rule for the ATM / fine and interest field.

extern const QString MensagemCompetenciaTrimestral;

// Due date of a company code (any code not beginning with 1) for a period
// month 1 to 12: day 2 of the next month for periods before 2007, day 10
// up to 10/2008, day 20 from 11/2008; days 2 and 10 move off a weekend,
// day 20 does not.
QDate VencimentoEmpresa(int mes, int ano);

// Field 2's text for a period value text (MMYYYY) and code: nothing when
// either is empty (field 2 keeps its text); "20/12/" and the year for
// period 13; otherwise the 15th of the next month moved off a weekend for
// individual codes (beginning with 1), VencimentoEmpresa for the others.
// An empty text when no calendar date exists for the period.
std::optional<QString> CalcularVencimento(const QString& competencia, const QString& codigo);

// A period month text ("03") that closes a quarter: 03, 06, 09 or 12.
bool MesDeTrimestre(const QString& mes);

// Today is after the due date written in field 2. An empty or unreadable
// field 2 is never overdue.
bool GuiaVencida(const QString& vencimento, const QDate& hoje = Clock::today());

struct ResultadoSaidaCompetencia
{
    // The period field's ErrorMessage afterwards; when not empty it is shown
    // in the notice window and field 2 stays as it was.
    QString mensagemErro;
    // Field 2's new text; nothing when it keeps its text.
    std::optional<QString> vencimento;
};

// Leaving the period field, after the field's own check left mensagemErro.
// A period later than today, or before 09/1960, is accepted here: the
// payment code's own bounds judge it at validation. The month rules the
// field's check skipped after such a message still apply.
ResultadoSaidaCompetencia SaidaCompetencia(
    const QString& competencia, const QString& mensagemErro, const QString& codigo);
