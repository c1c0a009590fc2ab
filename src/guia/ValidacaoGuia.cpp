#include "guia/ValidacaoGuia.h"

#include "core/Clipper.h"
#include "guia/CodigoBarras.h"
#include "guia/CodigosPagamento.h"

#include <vector>

namespace {

const QChar kCR = QLatin1Char('\r');

QString formaCodigo(const QString& codigo, const QString& texto)
{
    return QStringLiteral("Para CÓDIGO DE PAGAMENTO = ") + codigo + kCR + texto;
}

QString formaVencimento(const QString& vencimento, const QString& texto)
{
    return QStringLiteral("Para o VENCIMENTO = ") + vencimento + kCR + texto;
}

QString reais(Money valor)
{
    return QStringLiteral("R$ ") + valor.format();
}

bool em(const QString& codigo, GrupoCodigos grupo)
{
    return PertenceAoGrupo(codigo, grupo);
}

// A rule's message with the field it is about.
struct Falha
{
    QString mensagem;
    int campo = 0;
};

Falha camposPresentes(const TDadosGPS& d)
{
    if (d.texto.isEmpty() && d.codigo.isEmpty() && d.competencia.texto.isEmpty()
        && d.identificador.texto.isEmpty() && d.inss.isZero() && d.outras.isZero() && d.atm.isZero())
        return { QStringLiteral("Os campos de 1 a 10 devem ser preenchidos."), 1 };
    if (d.texto.isEmpty())
        return { QStringLiteral("O campo NOME OU RAZÂO SOCIAL deve ser preenchido."), 1 };
    if (d.codigo.isEmpty())
        return { QStringLiteral("O campo CÓDIGO DE PAGAMENTO deve ser preenchido."), 3 };
    if (d.competencia.texto.isEmpty())
        return { QStringLiteral("O campo COMPETÊNCIA deve ser preenchido."), 4 };
    if (d.identificador.texto.isEmpty())
        return { QStringLiteral("O campo IDENTIFICADOR deve ser preenchido."), 5 };
    return {};
}

Falha naFormaCodigo(const QString& codigo, Falha falha)
{
    if (!falha.mensagem.isEmpty())
        falha.mensagem = formaCodigo(codigo, falha.mensagem);
    return falha;
}

bool identificadorValido(const TDadosGPS::Identificador& identificador)
{
    TCritMatricula crit;
    switch (identificador.tipo) {
    case TTipo::CNPJ:
        return crit.ValidaCNPJ(identificador.texto);
    case TTipo::CEI:
        return crit.ValidaCEI(identificador.texto);
    case TTipo::NIT:
        return crit.ValidaNIT(identificador.texto);
    default:
        // No payment code is paid with any other kind of identifier.
        return false;
    }
}

Falha valoresDoCodigo(const TDadosGPS& d)
{
    const QString& c = d.codigo;
    if (d.inssPreenchido && em(c, GrupoCodigos::CodigosSomenteOutrasEntidades))
        return { QStringLiteral("Não informar o VALOR DO INSS."), 6 };
    if (!d.inssPreenchido && !em(c, GrupoCodigos::CodigosSemInssObrigatorio))
        return { QStringLiteral("É obrigatório o VALOR DO INSS."), 6 };
    if (d.outrasPreenchido && !em(c, GrupoCodigos::CodigosComOutrasEntidades))
        return { QStringLiteral("Não informar o VALOR DE OUTRAS ENTIDADES."), 9 };
    if (!d.outrasPreenchido && em(c, GrupoCodigos::CodigosSomenteOutrasEntidades))
        return { QStringLiteral("É obrigatório o VALOR DE OUTRAS ENTIDADES."), 9 };
    return {};
}

// A negative amount would pass the rules above and lower the total.
Falha valoresNegativos(const TDadosGPS& d)
{
    if (d.inss.isNegative())
        return { QStringLiteral("O VALOR DO INSS não pode ser negativo."), 6 };
    if (d.outras.isNegative())
        return { QStringLiteral("O VALOR DE OUTRAS ENTIDADES não pode ser negativo."), 9 };
    if (d.atm.isNegative())
        return { QStringLiteral("ATM / MULTA E JUROS não pode ser negativo."), 10 };
    return {};
}

// Period bounds of the payment codes. No code is in two rows.
struct LimitePeriodo
{
    QStringList codigos;
    bool sem13;
    int anoMinimo; // 0: none
    int anoMesMinimo; // 0: none
};

const std::vector<LimitePeriodo>& limitesPeriodo()
{
    static const std::vector<LimitePeriodo> limites = {
        { MembrosDoGrupo(GrupoCodigos::CodigosIndividuaisMensais), true, 1940, 0 },
        { MembrosDoGrupo(GrupoCodigos::CodigosIndividuaisTrimestrais), false, 1998, 0 },
        { { QStringLiteral("1147") }, false, 2000, 0 },
        { { QStringLiteral("1651") }, false, 1998, 0 },
        { { QStringLiteral("1120") }, true, 2000, 0 },
        { { QStringLiteral("1600") }, false, 1940, 0 },
        { { QStringLiteral("1708") }, false, 1966, 0 },
        { { QStringLiteral("2003") }, false, 1997, 0 },
        { MembrosDoGrupo(GrupoCodigos::CodigosOrgaoPublicoRetencao), true, 1966, 0 },
        { MembrosDoGrupo(GrupoCodigos::CodigosSimplesRetencao), true, 1997, 0 },
        { { QStringLiteral("2127") }, true, 0, 200304 },
        { MembrosDoGrupo(GrupoCodigos::CodigosAposentadoriaPorIdade), true, 0, 200612 },
        { MembrosDoGrupo(GrupoCodigos::CodigosEspetaculosDesportivos), true, 0, 199801 },
        { MembrosDoGrupo(GrupoCodigos::CodigosAcordoColetivo), true, 0, 200001 },
    };
    return limites;
}

QString anteriorA(const QString& limite)
{
    return QStringLiteral("Não é permitido COMPETÊNCIA anterior a ") + limite + QLatin1Char('.');
}

QString competenciaDoCodigo(const TDadosGPS& d)
{
    const QString& c = d.codigo;
    const QString mes = d.competencia.texto.left(2);
    const int ano = Val(d.competencia.texto.right(4));
    const int anoMes = d.competencia.anoMes;

    if (em(c, GrupoCodigos::CodigosFnde) && ano > 2006)
        return QStringLiteral("Não é permitido COMPETÊNCIA  a partir de 01/2007.");
    for (const LimitePeriodo& limite : limitesPeriodo()) {
        if (!limite.codigos.contains(c))
            continue;
        if (limite.sem13 && mes == QLatin1String("13"))
            return QStringLiteral("Não é permitido COMPETÊNCIA 13.");
        if (ano < limite.anoMinimo)
            return anteriorA(QString::number(limite.anoMinimo));
        if (anoMes < limite.anoMesMinimo)
            return anteriorA(QStringLiteral("%1/%2")
                                 .arg(limite.anoMesMinimo % 100, 2, 10, QLatin1Char('0'))
                                 .arg(limite.anoMesMinimo / 100));
    }
    if (em(c, GrupoCodigos::CodigosAposentadoriaPorIdadeTrimestrais) && !MesDeTrimestre(mes))
        return QStringLiteral("Só é permitido COMPETÊNCIAS 03, 06, 09 e 12.");
    if (!em(c, GrupoCodigos::CodigosComPisoProprio) && ano < 1966)
        return anteriorA(QStringLiteral("1966"));
    return {};
}

QString valorMinimo(const TDadosGPS& d)
{
    const Money minimo = Money::fromReais(29);
    if (d.total() < minimo)
        return QStringLiteral("O valor mínimo permitido para a contribuição é:") + kCR + reais(minimo);
    return {};
}

// The barcode carries the total in eleven digits of centavos.
QString valorMaximo(const TDadosGPS& d)
{
    if (d.total() > kMaiorTotalCodigoBarras)
        return QStringLiteral("O valor máximo permitido para a guia é:") + kCR
            + reais(kMaiorTotalCodigoBarras);
    return {};
}

QString atmPeloVencimento(const QString& vencimento, Money atm, const QDate& hoje)
{
    const bool vencida = GuiaVencida(vencimento, hoje);
    if (!vencida && !atm.isZero())
        return formaVencimento(vencimento, QStringLiteral("ATM / MULTA E JUROS não deve ser preenchido."));
    if (vencida && atm.isZero())
        return formaVencimento(
            vencimento, QStringLiteral("O campo ATM / MULTA E JUROS deve ser preenchido."));
    return {};
}

} // namespace

ResultadoValidacao VerificarGuia(const TDadosGPS& d, const QDate& hoje, const CalendarioBancario& calendario)
{
    ResultadoValidacao r;
    const auto falhou = [&r](const Falha& falha) {
        r.mensagem = falha.mensagem;
        r.campo = falha.mensagem.isEmpty() ? 0 : falha.campo;
        return !falha.mensagem.isEmpty();
    };
    if (falhou(camposPresentes(d)))
        return r;

    r.competencia = SaidaCompetencia(d.competencia.texto, d.competencia.mensagemErro, d.codigo, calendario);
    if (falhou({ r.competencia->mensagemErro, 4 })) {
        r.mensagemDaCompetencia = true;
        return r;
    }
    const QString vencimento = r.competencia->vencimento.value_or(d.vencimento);

    const QString identificador
        = identificadorValido(d.identificador) ? QString() : QStringLiteral("IDENTIFICADOR inválido");
    if (falhou({ identificador, 5 }) || falhou(naFormaCodigo(d.codigo, valoresDoCodigo(d)))
        || falhou(valoresNegativos(d)) || falhou(naFormaCodigo(d.codigo, { competenciaDoCodigo(d), 4 }))
        || falhou({ valorMinimo(d), 11 }) || falhou({ valorMaximo(d), 11 }))
        return r;
    falhou({ atmPeloVencimento(vencimento, d.atm, hoje), 10 });
    return r;
}

QString ValidarDados(const TDadosGPS& dados, const QDate& hoje, const CalendarioBancario& calendario)
{
    return VerificarGuia(dados, hoje, calendario).mensagem;
}
