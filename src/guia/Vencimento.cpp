#include "guia/Vencimento.h"

#include "core/Clipper.h"
#include "core/Competencia.h"
#include "core/Formats.h"
#include "guia/CodigosPagamento.h"

const QString MensagemCompetenciaTrimestral = QStringLiteral(
    "O código de pagamento escolhido só é válido para pagamento trimestral e apenas para as competências 03, "
    "06, 09 e 12.");

namespace {

// The entry page's period field accepts month 13.
constexpr bool kAllow13 = true;

QDate primeiroDoMesSeguinte(int mes, int ano)
{
    return mes == 12 ? QDate(ano + 1, 1, 1) : QDate(ano, mes + 1, 1);
}

QDate vencimentoIndividual(int mes, int ano)
{
    const QDate seguinte = primeiroDoMesSeguinte(mes, ano);
    QDate dia15(seguinte.year(), seguinte.month(), 15);
    switch (dia15.dayOfWeek()) {
    case Qt::Saturday:
        return dia15.addDays(2);
    case Qt::Sunday:
        return dia15.addDays(1);
    default:
        return dia15;
    }
}

} // namespace

QDate VencimentoEmpresa(int mes, int ano)
{
    const QDate seguinte = primeiroDoMesSeguinte(mes, ano);
    int dia = 20;
    if (ano < 2007)
        dia = 2;
    else if (ano * 100 + mes < 200811)
        dia = 10;
    QDate vencimento(seguinte.year(), seguinte.month(), dia);
    if (dia != 20) {
        if (vencimento.dayOfWeek() == Qt::Saturday)
            vencimento = vencimento.addDays(2);
        else if (vencimento.dayOfWeek() == Qt::Sunday)
            vencimento = vencimento.addDays(1);
    }
    return vencimento;
}

std::optional<QString> CalcularVencimento(const QString& competencia, const QString& codigo)
{
    if (competencia.isEmpty() || codigo.isEmpty())
        return std::nullopt;
    const QString mesTexto = competencia.left(2);
    const QString anoTexto = competencia.mid(2, 4);
    if (mesTexto == QLatin1String("13"))
        return QStringLiteral("20/12/") + anoTexto;

    const int mes = Val(mesTexto);
    const int ano = Val(anoTexto);
    // The period field lets only months 1 to 13 through; year 0 has no calendar.
    if (mes < 1 || mes > 12 || ano < 1)
        return QString();
    const QDate vencimento
        = codigo.startsWith(QLatin1Char('1')) ? vencimentoIndividual(mes, ano) : VencimentoEmpresa(mes, ano);
    return Formats::formatDate(vencimento);
}

bool MesDeTrimestre(const QString& mes)
{
    return mes == QLatin1String("03") || mes == QLatin1String("06") || mes == QLatin1String("09")
        || mes == QLatin1String("12");
}

bool GuiaVencida(const QString& vencimento, const QDate& hoje)
{
    const QDate data = Formats::parseDate(vencimento);
    return data.isValid() && hoje > data;
}

ResultadoSaidaCompetencia SaidaCompetencia(
    const QString& competencia, const QString& mensagemErro, const QString& codigo)
{
    ResultadoSaidaCompetencia resultado;
    QString mensagem = mensagemErro;
    if (mensagem == Competencia::MensagemPosteriorDataAtual
        || mensagem == Competencia::MensagemAnterior1960) {
        // The field stopped at that rule, so its month rules have not run yet.
        mensagem = Competencia::ValidarMes(Val(competencia.left(2)), Val(competencia.mid(2, 4)), kAllow13);
    }
    if (mensagem.isEmpty() && PertenceAoGrupo(codigo, GrupoCodigos::CodigosTrimestrais)
        && !MesDeTrimestre(competencia.left(2)))
        mensagem = MensagemCompetenciaTrimestral;
    resultado.mensagemErro = mensagem;
    if (mensagem.isEmpty())
        resultado.vencimento = CalcularVencimento(competencia, codigo);
    return resultado;
}
