#include "guia/CamposGuia.h"

#include "core/Competencia.h"
#include "core/Formats.h"
#include "guia/CodigosPagamento.h"
#include "guia/RegrasCampos.h"

namespace {

// The period field checks the digits as it does on leaving.
TDadosGPS::Competencia lerCompetencia(const QString& texto, const QDate& hoje)
{
    const QString digitos = DigitosCompetencia(texto);
    if (digitos.isEmpty())
        return TDadosGPS::Competencia::deTexto(QString());
    const Competencia::Verificacao v
        = Competencia::VerificarCompetencia(digitos, Competencia::YearDigits::Four, true, hoje);
    return TDadosGPS::Competencia::deTexto(v.valueText, v.errorMessage);
}

} // namespace

LeituraGuia LerCamposGuia(const CamposGuia& campos, const QDate& hoje, const Cadastro& cadastro)
{
    LeituraGuia leitura;
    TDadosGPS& d = leitura.dados;
    QString& mensagem = leitura.mensagem;

    d.codigo = campos.codigo.trimmed();
    // The drop-down offers the catalogue's codes only.
    const std::optional<TTipo> tipo = TipoPeloCodigo(d.codigo, true);
    if (!d.codigo.isEmpty() && !tipo) {
        mensagem = QStringLiteral("O CÓDIGO DE PAGAMENTO \"%1\" não existe.").arg(campos.codigo);
        return leitura;
    }
    d.identificador = { IdentificadorSemPontuacao(campos.identificador), tipo.value_or(TTipo::CNPJ) };
    d.competencia = lerCompetencia(campos.competencia, hoje);

    struct CampoValor
    {
        const QString& texto;
        const char* nome;
        Money& valor;
    };
    for (const CampoValor& v : { CampoValor { campos.inss, "VALOR DO INSS", d.inss },
             CampoValor { campos.outras, "VALOR DE OUTRAS ENTIDADES", d.outras },
             CampoValor { campos.atm, "ATM / MULTA E JUROS", d.atm } }) {
        const std::optional<Money> lido = Valor::lerDigitado(v.texto, QString::fromUtf8(v.nome), &mensagem);
        if (!lido)
            return leitura;
        v.valor = *lido;
    }
    d.inssPreenchido = Valor::preenchido(d.inss);
    d.outrasPreenchido = Valor::preenchido(d.outras);

    if (!campos.contribuinte.trimmed().isEmpty()) {
        d.texto = TextoContribuinte::ler(campos.contribuinte, &mensagem).value_or(QString());
    } else if (cadastro && !d.identificador.texto.isEmpty()) {
        const ConsultaCadastro consulta = cadastro(d.identificador.texto);
        if (!consulta.erro.isEmpty())
            mensagem = consulta.erro;
        else
            d.texto = consulta.texto.value_or(QString());
    }
    return leitura;
}

GeracaoGuia GerarDeCampos(const CamposGuia& campos, const QDate& hoje, const Cadastro& cadastro,
    const CalendarioBancario& calendario, const CalculoAtm* calculo)
{
    LeituraGuia leitura = LerCamposGuia(campos, hoje, cadastro);
    GeracaoGuia recusada;
    if (!leitura.mensagem.isEmpty()) {
        recusada.mensagem = leitura.mensagem;
        return recusada;
    }
    TDadosGPS& d = leitura.dados;
    std::optional<MultaJuros> multaJuros;
    // A given amount always wins; a period the rules refuse is told by them.
    if (calculo && campos.atm.trimmed().isEmpty()) {
        const ResultadoSaidaCompetencia saida
            = SaidaCompetencia(d.competencia.texto, d.competencia.mensagemErro, d.codigo, calendario);
        const QString vencimento = saida.vencimento.value_or(QString());
        if (saida.mensagemErro.isEmpty() && GuiaVencida(vencimento, hoje)) {
            multaJuros = MultaJuros::calcular(d.inss + d.outras, d.competencia.anoMes,
                Formats::parseDate(vencimento), calculo->pagamento, calculo->taxas, calendario);
            if (!multaJuros->calculado()) {
                recusada.mensagem = multaJuros->mensagem;
                recusada.multaJuros = multaJuros;
                return recusada;
            }
            d.atm = multaJuros->total();
        }
    }
    GeracaoGuia geracao = GeracaoGuia::gerar(d, hoje, calendario);
    geracao.multaJuros = multaJuros;
    return geracao;
}
