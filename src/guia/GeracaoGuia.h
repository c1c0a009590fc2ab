#pragma once

#include "guia/SlipValues.h"
#include "guia/TDadosGPS.h"
#include "guia/ValidacaoGuia.h"

#include <QDate>
#include <QString>

// The generate step without a window: one slip's data, checked by the rules
// the entry page applies, becomes the values the page prints, or the one
// message that refuses it. The window runs it on what the entry page holds.
struct GeracaoGuia
{
    // What the rules said, the period step's effects on the page included.
    ResultadoValidacao validacao;
    // The refusal; empty when the slip was generated.
    QString mensagem;
    // Filled only when the slip was generated.
    SlipValues valores;

    bool gerada() const { return mensagem.isEmpty(); }

    // The barcode of a slip that passed could not be built.
    static const QString mensagemSemCodigoBarras;

    static GeracaoGuia gerar(const TDadosGPS& dados, const QDate& hoje,
        const CalendarioBancario& calendario = CalendarioBancario::atual());
};
