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

// The day the law names, before the bank calendar has its say, and the way
// it moves when the banks do not open: forward (the 15th, day 2, day 10) or
// back (day 20, 20 December), as Lei 8.212/91 art. 30 § 2 has it.
struct DiaDaLei
{
    QDate dia;
    bool antecipa;
};

DiaDaLei diaDaLei(int mes, int ano, bool individual)
{
    if (mes == 13)
        return { QDate(ano, 12, 20), true };
    const QDate seguinte = primeiroDoMesSeguinte(mes, ano);
    int dia = 20;
    if (individual)
        dia = 15;
    else if (ano < 2007)
        dia = 2;
    else if (ano * 100 + mes < 200811)
        dia = 10;
    return { QDate(seguinte.year(), seguinte.month(), dia), dia == 20 };
}

// "20/06/2026 é sábado: vencimento antecipado para 19/06/2026". Of the days
// passed over after the first, a weekend goes without saying.
QString explicacao(const QDate& dia, const QDate& data, const CalendarioBancario& calendario)
{
    QStringList motivos;
    const int passo = data < dia ? -1 : 1;
    for (QDate d = dia; d != data; d = d.addDays(passo)) {
        if (d == dia || d.dayOfWeek() < Qt::Saturday)
            motivos << QStringLiteral("%1 é %2").arg(Formats::formatDate(d), calendario.semExpediente(d));
    }
    return QStringLiteral("%1: vencimento %2 para %3")
        .arg(motivos.join(QStringLiteral(", ")),
            passo < 0 ? QStringLiteral("antecipado") : QStringLiteral("prorrogado"),
            Formats::formatDate(data));
}

VencimentoCalculado moverParaDiaUtil(const DiaDaLei& lei, const CalendarioBancario& calendario)
{
    if (!lei.dia.isValid())
        return {};
    if (calendario.diaUtil(lei.dia))
        return { lei.dia, QString() };
    const QDate data
        = lei.antecipa ? calendario.diaUtilAnterior(lei.dia) : calendario.proximoDiaUtil(lei.dia);
    return { data, explicacao(lei.dia, data, calendario) };
}

// Nothing when the period or the code is missing; an invalid date when the
// period has no calendar date.
std::optional<VencimentoCalculado> vencimentoDoTexto(
    const QString& competencia, const QString& codigo, const CalendarioBancario& calendario)
{
    if (competencia.isEmpty() || codigo.isEmpty())
        return std::nullopt;
    const int mes = Val(competencia.left(2));
    const int ano = Val(competencia.mid(2, 4));
    // The period field lets only months 1 to 13 through; year 0 has no calendar.
    if (mes < 1 || mes > 13 || ano < 1)
        return VencimentoCalculado();
    return VencimentoDaCompetencia(mes, ano, codigo, calendario);
}

} // namespace

VencimentoCalculado VencimentoDaCompetencia(
    int mes, int ano, const QString& codigo, const CalendarioBancario& calendario)
{
    return moverParaDiaUtil(diaDaLei(mes, ano, codigo.startsWith(QLatin1Char('1'))), calendario);
}

QDate VencimentoEmpresa(int mes, int ano, const CalendarioBancario& calendario)
{
    return moverParaDiaUtil(diaDaLei(mes, ano, false), calendario).data;
}

std::optional<QString> CalcularVencimento(
    const QString& competencia, const QString& codigo, const CalendarioBancario& calendario)
{
    if (const auto vencimento = vencimentoDoTexto(competencia, codigo, calendario))
        return Formats::formatDate(vencimento->data);
    return std::nullopt;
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

ResultadoSaidaCompetencia SaidaCompetencia(const QString& competencia, const QString& mensagemErro,
    const QString& codigo, const CalendarioBancario& calendario)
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
    if (!mensagem.isEmpty())
        return resultado;
    if (const auto vencimento = vencimentoDoTexto(competencia, codigo, calendario)) {
        resultado.vencimento = Formats::formatDate(vencimento->data);
        resultado.explicacaoVencimento = vencimento->explicacao;
    }
    return resultado;
}
