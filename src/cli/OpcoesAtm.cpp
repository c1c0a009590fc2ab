#include "cli/OpcoesAtm.h"

#include "cadastro/ArquivoSelic.h"
#include "core/Formats.h"

void OpcoesAtm::registrar(QCommandLineParser& parser) const
{
    parser.addOption(calcular);
    parser.addOption(pagamento);
}

OpcoesAtm::Leitura OpcoesAtm::ler(
    const QCommandLineParser& parser, const Comandos::Contexto& contexto, const Console& console) const
{
    Leitura leitura;
    if (!parser.isSet(calcular)) {
        if (parser.isSet(pagamento))
            leitura.erroDeUso = QStringLiteral("--pagamento só vale com --calcular-atm");
        return leitura;
    }
    CalculoAtm calculo;
    calculo.pagamento = contexto.hoje;
    if (parser.isSet(pagamento)) {
        calculo.pagamento = Formats::parseDate(parser.value(pagamento));
        if (!calculo.pagamento.isValid()) {
            leitura.erroDeUso
                = QStringLiteral("--pagamento pede uma data DD/MM/AAAA: %1").arg(parser.value(pagamento));
            return leitura;
        }
    }
    const DataPagamento data
        = DataPagamento::verificar(calculo.pagamento, contexto.hoje, contexto.feriados.calendario);
    if (!data.erro.isEmpty()) {
        leitura.recusa = data.erro;
        return leitura;
    }
    if (!data.aviso.isEmpty())
        console.err(data.aviso + QLatin1Char('\n'));
    const ArquivoSelic::Carga carga = ArquivoSelic(contexto.arquivoCadastro).carregar();
    if (!carga.aviso.isEmpty())
        console.err(carga.aviso + QLatin1Char('\n'));
    calculo.taxas = carga.tabela;
    leitura.calculo = calculo;
    return leitura;
}

QString OpcoesAtm::ajuda()
{
    return QStringLiteral(
        "  --calcular-atm           calcula o campo 10 da guia vencida: multa de 0,33 % ao\n"
        "                           dia a partir do primeiro dia útil depois do vencimento,\n"
        "                           até 20 %, e juros pela taxa SELIC de cada mês entre o do\n"
        "                           vencimento e o do pagamento, mais 1 %; competências até\n"
        "                           11/2008 são recusadas\n"
        "  --pagamento DD/MM/AAAA   a data do pagamento, para --calcular-atm (padrão: hoje)\n");
}

QString OpcoesAtm::dicaTaxas()
{
    return QStringLiteral("Atualize a tabela com \"%1 taxas --atualizar\" ou importe as taxas com \"%1 taxas "
                          "--importar ARQUIVO\".")
        .arg(Comandos::programa().nome);
}
