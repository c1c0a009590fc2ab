#pragma once

#include "core/Clock.h"
#include "guia/CalendarioBancario.h"

#include <QDate>
#include <QString>

#include <optional>

// Due date of a slip (field 2) from its period and payment code, the
// handling of the period field's exit on the entry page, and the overdue
// rule for the ATM / fine and interest field.

extern const QString MensagemCompetenciaTrimestral;

// The due date of a period month 1 to 13 and year under a payment code, on
// the day the law names, moved to a business day of the bank calendar:
// - codes beginning with 1 (individuals): the 15th of the next month,
//   moved forward;
// - other codes, periods before 2007: day 2 of the next month; from 01/2007
//   to 10/2008: day 10; both moved forward;
// - other codes from 11/2008: day 20 of the next month, moved back;
// - month 13 (the thirteenth salary): 20 December of the period year,
//   moved back.
struct VencimentoCalculado
{
    // Invalid when the period has no calendar date.
    QDate data;
    // Why the date is not the day the law names, for the user: "20/06/2026
    // é sábado: vencimento antecipado para 19/06/2026"; empty when it is.
    QString explicacao;
};
VencimentoCalculado VencimentoDaCompetencia(int mes, int ano, const QString& codigo,
    const CalendarioBancario& calendario = CalendarioBancario::atual());

// The due date of a company code (any code not beginning with 1) for a
// period month 1 to 12.
QDate VencimentoEmpresa(int mes, int ano, const CalendarioBancario& calendario = CalendarioBancario::atual());

// Field 2's text for a period value text (MMYYYY) and code: nothing when
// either is empty (field 2 keeps its text); otherwise the due date above,
// and an empty text when no calendar date exists for the period.
std::optional<QString> CalcularVencimento(const QString& competencia, const QString& codigo,
    const CalendarioBancario& calendario = CalendarioBancario::atual());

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
    // Why the new date is not the day the law names; empty when it is.
    QString explicacaoVencimento;
};

// Leaving the period field, after the field's own check left mensagemErro.
// A period later than today, or before 09/1960, is accepted here: the
// payment code's own bounds judge it at validation. The month rules the
// field's check skipped after such a message still apply.
ResultadoSaidaCompetencia SaidaCompetencia(const QString& competencia, const QString& mensagemErro,
    const QString& codigo, const CalendarioBancario& calendario = CalendarioBancario::atual());
