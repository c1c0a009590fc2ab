#include "guia/MultaJuros.h"

#include "core/Formats.h"

using TaxasSelic::formatarMes;
using TaxasSelic::formatarPercentual;

const QString MultaJuros::mensagemRegimeAnterior
    = QStringLiteral("Para competências até 11/2008 a multa e os juros seguem outras regras, que o programa "
                     "não calcula: informe o valor de ATM / MULTA E JUROS.");

namespace {

int anoMes(const QDate& data)
{
    return data.year() * 100 + data.month();
}

QString reais(Money valor)
{
    return QStringLiteral("R$ ") + valor.format();
}

} // namespace

Money MultaJuros::percentualTruncado(Money base, int percentual)
{
    // base (ten-thousandths of a real) × percentual / 10 000, in centavos:
    // split so that no product overflows, whatever the amount.
    constexpr qint64 kDivisor = Money::kScale / 100 * 10000;
    const qint64 unidades = base.units();
    const qint64 centavos = unidades / kDivisor * percentual + unidades % kDivisor * percentual / kDivisor;
    return Money::fromCents(centavos);
}

MultaJuros MultaJuros::calcular(Money base, int competencia, const QDate& vencimento, const QDate& pagamento,
    const TabelaSelic& taxas, const CalendarioBancario& calendario)
{
    MultaJuros m;
    m.base = base;
    m.vencimento = vencimento;
    m.pagamento = pagamento;
    if (competencia < kPrimeiraCompetencia) {
        m.mensagem = mensagemRegimeAnterior;
        return m;
    }
    if (!vencimento.isValid() || !pagamento.isValid() || pagamento <= vencimento) {
        m.mensagem = QStringLiteral("Paga até o vencimento, a guia não tem multa nem juros.");
        return m;
    }

    const int mesVencimento = anoMes(vencimento);
    const int mesPagamento = anoMes(pagamento);
    if (mesPagamento > mesVencimento) {
        m.primeiroMesSelic = TaxasSelic::mesSeguinte(mesVencimento);
        m.ultimoMesSelic = TaxasSelic::mesAnterior(mesPagamento);
        if (m.primeiroMesSelic > m.ultimoMesSelic) {
            m.primeiroMesSelic = 0;
            m.ultimoMesSelic = 0;
        } else {
            m.mesesFaltando = taxas.faltando(m.primeiroMesSelic, m.ultimoMesSelic);
            if (!m.mesesFaltando.isEmpty()) {
                m.mensagem
                    = (m.mesesFaltando.size() == 1 ? QStringLiteral("Falta na tabela a taxa SELIC de %1.")
                                                   : QStringLiteral("Faltam na tabela as taxas SELIC de %1."))
                          .arg(TaxasSelic::descreverMeses(m.mesesFaltando));
                return m;
            }
            for (int mes = m.primeiroMesSelic; mes <= m.ultimoMesSelic; mes = TaxasSelic::mesSeguinte(mes))
                m.somaSelic += *taxas.taxa(mes);
        }
        m.percentualJuros = m.somaSelic + kJurosMesPagamento;
    }

    m.inicioMulta = calendario.proximoDiaUtil(vencimento);
    m.dias = qMax<qint64>(0, m.inicioMulta.daysTo(pagamento) + 1);
    m.percentualMulta = int(qMin<qint64>(qint64(m.dias) * kMultaPorDia, kLimiteMulta));
    m.multa = percentualTruncado(base, m.percentualMulta);
    m.juros = percentualTruncado(base, m.percentualJuros);
    return m;
}

QString MultaJuros::textoBase() const
{
    return QStringLiteral("Base (INSS + outras entidades): %1").arg(reais(base));
}

QString MultaJuros::textoMulta() const
{
    const QString contagem = dias == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(dias);
    const int semLimite = dias * kMultaPorDia;
    const QString taxa = semLimite > kLimiteMulta
        ? QStringLiteral("%1 %, limitada a %2 %")
              .arg(formatarPercentual(semLimite), formatarPercentual(kLimiteMulta))
        : QStringLiteral("%1 %").arg(formatarPercentual(percentualMulta));
    return QStringLiteral("Multa: %1 × 0,33 % = %2 → %3").arg(contagem, taxa, reais(multa));
}

QString MultaJuros::textoJuros() const
{
    if (percentualJuros == 0)
        return QStringLiteral("Juros: nenhum, o pagamento é no mês do vencimento → %1").arg(reais(juros));
    QString selic;
    if (primeiroMesSelic == 0)
        selic = QStringLiteral("1 % do mês do pagamento");
    else if (primeiroMesSelic == ultimoMesSelic)
        selic = QStringLiteral("SELIC de %1 + 1 %").arg(formatarMes(primeiroMesSelic));
    else
        selic = QStringLiteral("SELIC de %1 a %2 + 1 %")
                    .arg(formatarMes(primeiroMesSelic), formatarMes(ultimoMesSelic));
    return QStringLiteral("Juros: %1 = %2 % → %3")
        .arg(selic, formatarPercentual(percentualJuros), reais(juros));
}

QString MultaJuros::textoTotal() const
{
    return QStringLiteral("Multa e juros: %1").arg(reais(total()));
}

DataPagamento DataPagamento::verificar(
    const QDate& pagamento, const QDate& hoje, const CalendarioBancario& calendario)
{
    DataPagamento d;
    if (!pagamento.isValid())
        d.erro = QStringLiteral("A data de pagamento não é uma data válida.");
    else if (pagamento < hoje)
        d.erro = QStringLiteral("A data de pagamento %1 já passou: informe hoje ou uma data futura.")
                     .arg(Formats::formatDate(pagamento));
    else if (const QString motivo = calendario.semExpediente(pagamento); !motivo.isEmpty())
        d.aviso = QStringLiteral("%1 não é dia útil: %2. O banco só recebe no dia útil seguinte, %3, e "
                                 "nesse dia a multa e os juros podem ser outros.")
                      .arg(Formats::formatDate(pagamento), motivo,
                          Formats::formatDate(calendario.proximoDiaUtil(pagamento)));
    return d;
}
