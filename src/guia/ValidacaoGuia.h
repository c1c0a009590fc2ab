#pragma once

#include "core/Clock.h"
#include "guia/TDadosGPS.h"
#include "guia/Vencimento.h"

#include <QDate>
#include <QString>

#include <optional>

// The rules a slip must pass before it is generated. Checking stops at the
// first rule that fails; its message is the only one the user sees.

struct ResultadoValidacao
{
    // Empty when the slip may be generated.
    QString mensagem;
    // The slip field the message is about, by the printed form's number
    // (TDadosGPS): the notice is shown beside it. 0 with no message.
    int campo = 0;
    // The message is the period step's, which that step shows itself: the
    // entry page must not show it a second time.
    bool mensagemDaCompetencia = false;
    // The period step's effects on the period field and field 2, to be
    // written back whatever the outcome; nothing when the step did not run.
    std::optional<ResultadoSaidaCompetencia> competencia;
};

// Field 2 is worked out again by the calendar's business days.
ResultadoValidacao VerificarGuia(const TDadosGPS& dados, const QDate& hoje = Clock::today(),
    const CalendarioBancario& calendario = CalendarioBancario::atual());

// The first failing rule's message, empty when the slip passes.
QString ValidarDados(const TDadosGPS& dados, const QDate& hoje = Clock::today(),
    const CalendarioBancario& calendario = CalendarioBancario::atual());
