#pragma once

#include "core/Money.h"
#include "guia/CalendarioBancario.h"
#include "guia/TabelaSelic.h"

#include <QDate>
#include <QList>
#include <QString>

// Field 10 of a late slip (ATM / MULTA E JUROS) as the law has it (Lei
// 8.212/91 art. 35, through Lei 9.430/96 art. 61), on the INSS and other
// entities' amounts together:
// - the fine, 0,33 % a calendar day counted from the first business day
//   after the due date up to and including the payment day, at most 20 %;
// - the interest, the SELIC rates of the months between the due date's
//   month and the payment's month, added, plus 1 % for the payment month;
//   none when the payment falls in the due date's own month.
// Each amount is cut (not rounded) to the centavo, as the Receita does.
// Periods up to 11/2008 had other rules and are not worked out.
struct MultaJuros
{
    // The first period these rules apply to.
    static constexpr int kPrimeiraCompetencia = 200812;
    static constexpr int kMultaPorDia = 33; // hundredths of a percent
    static constexpr int kLimiteMulta = 2000;
    static constexpr int kJurosMesPagamento = 100;

    static const QString mensagemRegimeAnterior;

    // Why the amounts were not worked out; empty when they were.
    QString mensagem;
    // The months whose SELIC rate the table lacks, when that is why.
    QList<int> mesesFaltando;

    Money base;
    QDate vencimento;
    QDate pagamento;

    // The fine: the first day counted, the days, the rate (hundredths of a
    // percent, after the cap) and the amount.
    QDate inicioMulta;
    int dias = 0;
    int percentualMulta = 0;
    Money multa;

    // The interest: the SELIC months (year * 100 + month, 0 when none),
    // their sum, the whole rate with the payment month's 1 %, the amount.
    int primeiroMesSelic = 0;
    int ultimoMesSelic = 0;
    int somaSelic = 0;
    int percentualJuros = 0;
    Money juros;

    bool calculado() const { return mensagem.isEmpty(); }
    // Field 10.
    Money total() const { return multa + juros; }

    // The lines the user reads: "Base (INSS + outras entidades): R$
    // 1.000,00", "Multa: 40 dias × 0,33 % = 13,20 % → R$
    // 132,00", "Juros: SELIC de 02/2025 a 04/2025 + 1 % = 4,01 % → R$ 40,10",
    // "Multa e juros: R$ 240,10".
    QString textoBase() const;
    QString textoMulta() const;
    QString textoJuros() const;
    QString textoTotal() const;

    // `competencia` as year * 100 + month (13 for the thirteenth salary).
    static MultaJuros calcular(Money base, int competencia, const QDate& vencimento, const QDate& pagamento,
        const TabelaSelic& taxas, const CalendarioBancario& calendario);

    // `percentual` (hundredths of a percent) of `base`, cut to the centavo.
    static Money percentualTruncado(Money base, int percentual);
};

// The payment date the user gives: a day already past is refused; a day
// the banks are closed is only pointed out (the bank takes the payment on
// the next business day, and the amounts would be those of that day).
struct DataPagamento
{
    QString erro;
    QString aviso;

    static DataPagamento verificar(
        const QDate& pagamento, const QDate& hoje, const CalendarioBancario& calendario);
};
