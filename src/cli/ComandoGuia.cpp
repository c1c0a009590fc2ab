#include "cli/ComandoGuia.h"

#include "cadastro/RegisterFile.h"
#include "cadastro/RegisterLookup.h"
#include "cli/OpcoesAtm.h"
#include "core/Formats.h"
#include "guia/CamposGuia.h"
#include "slip/SlipPdf.h"
#include "slip/SlipReport.h"

#include <QCommandLineParser>
#include <QDir>

namespace ComandoGuia {

namespace {

const QString kNome = QStringLiteral("guia");

struct Opcoes
{
    QCommandLineOption pdf { QStringLiteral("pdf"), QString(), QStringLiteral("ARQUIVO") };
    QCommandLineOption codigo { QStringLiteral("codigo"), QString(), QStringLiteral("CÓDIGO") };
    QCommandLineOption competencia { QStringLiteral("competencia"), QString(), QStringLiteral("MM/AAAA") };
    QCommandLineOption identificador { QStringLiteral("identificador"), QString(), QStringLiteral("NÚMERO") };
    QCommandLineOption inss { QStringLiteral("inss"), QString(), QStringLiteral("VALOR") };
    QCommandLineOption outras { QStringLiteral("outras"), QString(), QStringLiteral("VALOR") };
    QCommandLineOption atm { QStringLiteral("atm"), QString(), QStringLiteral("VALOR") };
    QCommandLineOption contribuinte { QStringLiteral("contribuinte"), QString(), QStringLiteral("TEXTO") };
    QCommandLineOption verbose { QStringLiteral("verbose") };
    QCommandLineOption ajuda { QStringList { QStringLiteral("h"), QStringLiteral("help") } };
    OpcoesAtm calculoAtm;

    void registrar(QCommandLineParser& parser) const
    {
        for (const QCommandLineOption* o : { &pdf, &codigo, &competencia, &identificador, &inss, &outras,
                 &atm, &contribuinte, &verbose, &ajuda })
            parser.addOption(*o);
        calculoAtm.registrar(parser);
    }
};

// How field 10 was worked out, line by line.
QString relatorioMultaJuros(const std::optional<MultaJuros>& m, bool pedido)
{
    if (!m)
        return pedido
            ? QStringLiteral("Multa e juros: nenhum, a guia não está vencida ou o campo 10 foi informado.\n")
            : QString();
    return QStringLiteral("%1\nPagamento: %2\n%3\n%4\n%5\n")
        .arg(m->textoBase(), Formats::formatDate(m->pagamento), m->textoMulta(), m->textoJuros(),
            m->textoTotal());
}

QString relatorioVerboso(const GeracaoGuia& geracao, const SlipReport& relatorio)
{
    const SlipValues& v = geracao.valores;
    QStringList blocos;
    for (int bloco = 1; bloco <= 4; ++bloco)
        blocos << relatorio.texto(QStringLiteral("ppBC%1").arg(bloco));
    const QString linha = v.codigoBarras.isEmpty()
        ? QStringLiteral("nenhuma (a guia não leva código de barras)")
        : blocos.join(QLatin1Char(' '));
    // The line the entry page gives field 2 when the date moved.
    QString explicacao;
    if (geracao.validacao.competencia && !geracao.validacao.competencia->explicacaoVencimento.isEmpty())
        explicacao = geracao.validacao.competencia->explicacaoVencimento + QLatin1Char('\n');
    return QStringLiteral("Vencimento: %1\n%2Total: %3\nLinha digitável: %4\n")
        .arg(v.vencimento, explicacao, v.total, linha);
}

} // namespace

QString uso()
{
    const QString inicio = QStringLiteral("Uso: %1 %2 ").arg(Comandos::programa().nome, kNome);
    return inicio
        + QStringLiteral("--pdf ARQUIVO --codigo CÓDIGO --competencia MM/AAAA --identificador NÚMERO\n")
        + QString(inicio.size(), QLatin1Char(' '))
        + QStringLiteral("--inss VALOR [--outras VALOR] [--atm VALOR] [--contribuinte TEXTO] [--verbose]\n")
        + QString(inicio.size(), QLatin1Char(' '))
        + QStringLiteral("[--calcular-atm [--pagamento DD/MM/AAAA]]\n");
}

QString ajuda(const QString& arquivoCadastro, const QString& arquivoFeriados)
{
    return uso()
        + QStringLiteral("\n"
                         "Confere uma GPS com as mesmas regras da tela de preenchimento e a grava em PDF,\n"
                         "igual à impressa, sem abrir a janela e sem impressora. O vencimento é calculado\n"
                         "como na tela, em dia útil bancário, e a guia vencida é julgada pela data de hoje.\n"
                         "\n"
                         "Opções:\n"
                         "  --pdf ARQUIVO            o arquivo PDF a gravar; um arquivo comum que já exista\n"
                         "                           é substituído e continua do seu dono; um link\n"
                         "                           simbólico, um dispositivo ou o cadastro nunca são\n"
                         "                           substituídos\n"
                         "  --codigo CÓDIGO          3 - código de pagamento, por exemplo 2100\n"
                         "  --competencia MM/AAAA    4 - competência, por exemplo 11/2026\n"
                         "  --identificador NÚMERO   5 - CNPJ, CEI ou NIT/PIS/PASEP, com ou sem pontuação;\n"
                         "                           o tipo é o do código de pagamento\n"
                         "  --inss VALOR             6 - valor do INSS, na forma 1.234,56 ou 1234,56\n"
                         "                           (não se informa nos códigos só de outras entidades)\n"
                         "  --outras VALOR           9 - valor de outras entidades\n"
                         "  --atm VALOR              10 - ATM / multa e juros, só na guia vencida\n"
                         "%3"
                         "  --contribuinte TEXTO     1 - nome ou razão social / endereço / telefone, uma\n"
                         "                           linha por linha do texto; sem esta opção, o texto do\n"
                         "                           cadastro para esse identificador\n"
                         "  --verbose                mostra o vencimento (e por que mudou, quando caiu em\n"
                         "                           dia sem expediente bancário), o total e a linha\n"
                         "                           digitável, e o cálculo da multa e dos juros\n"
                         "  -h, --help               mostra este texto\n"
                         "\n"
                         "Cadastro (só lido, nunca alterado): %1\n"
                         "Feriados locais (opcional; uma data por linha, DD/MM/AAAA ou DD/MM): %2\n"
                         "\n"
                         "Com --calcular-atm, --atm ainda vale quando informado. Sem a taxa SELIC de um\n"
                         "mês necessário, a guia é recusada com o mês que falta.\n"
                         "\n"
                         "Saída: 0 quando a guia foi gravada; 1 quando foi recusada ou não pôde ser\n"
                         "gravada (o motivo vai para a saída de erros e nenhum arquivo é deixado);\n"
                         "2 em erro de uso.\n")
              .arg(QDir::toNativeSeparators(arquivoCadastro), QDir::toNativeSeparators(arquivoFeriados),
                  OpcoesAtm::ajuda());
}

int executar(const QStringList& argumentos, const Comandos::Contexto& contexto, const Console& console)
{
    QCommandLineParser parser;
    const Opcoes o;
    o.registrar(parser);
    QString erro;
    if (!Comandos::ler(parser, kNome, argumentos, &erro))
        return Comandos::erroDeUso(console, kNome, erro, uso());
    if (parser.isSet(o.ajuda)) {
        console.out(ajuda(contexto.arquivoCadastro, contexto.feriados.arquivo));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Comandos::erroDeUso(console, kNome,
            QStringLiteral("Argumento inesperado: %1")
                .arg(Console::escaped(parser.positionalArguments().first())),
            uso());
    const QString arquivo = parser.value(o.pdf);
    if (arquivo.isEmpty())
        return Comandos::erroDeUso(console, kNome, QStringLiteral("Falta --pdf ARQUIVO"), uso());
    Comandos::avisarFeriados(contexto, kNome, console);
    const OpcoesAtm::Leitura calculo = o.calculoAtm.ler(parser, contexto, console);
    if (!calculo.erroDeUso.isEmpty())
        return Comandos::erroDeUso(console, kNome, calculo.erroDeUso, uso());
    if (!calculo.recusa.isEmpty()) {
        Comandos::avisar(console, kNome, calculo.recusa);
        return 1;
    }

    CamposGuia campos;
    campos.codigo = parser.value(o.codigo);
    campos.competencia = parser.value(o.competencia);
    campos.identificador = parser.value(o.identificador);
    campos.inss = parser.value(o.inss);
    campos.outras = parser.value(o.outras);
    campos.atm = parser.value(o.atm);
    campos.contribuinte = parser.value(o.contribuinte);

    RegisterLookup cadastro(contexto.arquivoCadastro);
    const GeracaoGuia geracao = GerarDeCampos(campos, contexto.hoje, cadastro.cadastro(),
        contexto.feriados.calendario, calculo.calculo ? &*calculo.calculo : nullptr);
    if (!geracao.gerada()) {
        Comandos::avisar(console, kNome, Comandos::paraTerminal(geracao.mensagem));
        if (geracao.multaJuros && !geracao.multaJuros->mesesFaltando.isEmpty())
            console.err(OpcoesAtm::dicaTaxas() + QLatin1Char('\n'));
        return 1;
    }
    SlipReport relatorio;
    PreencherRelatorio(relatorio, geracao.valores);
    if (!SlipPdf::gravar(arquivo, relatorio, contexto.criador, &erro,
            { { contexto.arquivoCadastro, RegisterFile::descricao } })) {
        Comandos::avisar(console, kNome, erro);
        return 1;
    }
    if (parser.isSet(o.verbose))
        console.out(relatorioMultaJuros(geracao.multaJuros, calculo.calculo.has_value())
            + relatorioVerboso(geracao, relatorio));
    return 0;
}

Comandos::Comando comando()
{
    return { kNome, QStringLiteral("grava uma GPS em PDF a partir dos seus campos"),
        [](int argc, char** argv, const QStringList& argumentos) {
            return Comandos::comAplicacao(
                argc, argv, [&] { return executar(argumentos, Comandos::contextoPadrao(), Console()); });
        } };
}

} // namespace ComandoGuia
