#include "guia/CamposGuia.h"

#include "core/Competencia.h"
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
    const CalendarioBancario& calendario)
{
    const LeituraGuia leitura = LerCamposGuia(campos, hoje, cadastro);
    if (leitura.mensagem.isEmpty())
        return GeracaoGuia::gerar(leitura.dados, hoje, calendario);
    GeracaoGuia recusada;
    recusada.mensagem = leitura.mensagem;
    return recusada;
}
