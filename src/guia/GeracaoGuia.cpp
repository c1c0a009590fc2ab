#include "guia/GeracaoGuia.h"

#include "guia/CodigoBarras.h"
#include "guia/CodigosPagamento.h"
#include "guia/RegrasCampos.h"

const QString GeracaoGuia::mensagemSemCodigoBarras
    = QStringLiteral("Não foi possível montar o código de barras desta guia.");

GeracaoGuia GeracaoGuia::gerar(
    const TDadosGPS& entrada, const QDate& hoje, const CalendarioBancario& calendario)
{
    GeracaoGuia g;
    g.validacao = VerificarGuia(entrada, hoje, calendario);
    if (!g.validacao.mensagem.isEmpty()) {
        g.mensagem = g.validacao.mensagem;
        return g;
    }
    TDadosGPS dados = entrada;
    if (g.validacao.competencia && g.validacao.competencia->vencimento)
        dados.vencimento = *g.validacao.competencia->vencimento;

    // The number comes before anything is filled: one that cannot be built
    // must not leave a half-filled slip behind.
    QString numero;
    if (GuiaComCodigoBarras(dados.inss, dados.outras, dados.atm)) {
        const std::optional<QString> montado = MontarCodigoBarras(
            dados.total(), dados.codigo, dados.identificador.texto, dados.competencia.anoMes);
        if (!montado) {
            g.mensagem = mensagemSemCodigoBarras;
            return g;
        }
        numero = *montado;
    }

    SlipValues& v = g.valores;
    v.contribuinte = dados.texto;
    v.vencimento = dados.vencimento;
    v.codigoPagamento = dados.codigo;
    v.competencia = dados.competencia.formatado;
    // As the register shows it once the entry is saved with this kind.
    v.identificador = FormatarIdEstab(
        dados.identificador.texto, TpMatDeTipo(dados.identificador.tipo).value_or(QString()));
    // Amounts as their fields show them when not being edited.
    v.valorInss = Valor::textoExibicao(dados.inss);
    v.valorOutrasEntidades = Valor::textoExibicao(dados.outras);
    v.valorAtmMultaJuros = Valor::textoExibicao(dados.atm);
    v.total = dados.total().format();
    v.codigoBarras = numero;
    return g;
}
