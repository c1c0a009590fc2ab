#include "cli/ComandoLote.h"

#include "cli/Lote.h"
#include "cli/OpcoesAtm.h"

#include <QCommandLineParser>
#include <QDir>

namespace ComandoLote {

namespace {

const QString kNome = Lote::comando();

} // namespace

QString uso()
{
    const QString inicio = QStringLiteral("Uso: %1 %2 ").arg(Comandos::programa().nome, kNome);
    return inicio + QStringLiteral("ARQUIVO.csv --saida PASTA [--um-pdf ARQUIVO] [--tarefas N]\n")
        + QString(inicio.size(), QLatin1Char(' ')) + QStringLiteral("[--calcular-atm [--pagamento DATA]]\n");
}

QString ajuda(const QString& arquivoCadastro, const QString& arquivoFeriados)
{
    return uso()
        + QStringLiteral(
            "\n"
            "Gera uma GPS em PDF para cada linha de um arquivo CSV, cada uma conferida com as\n"
            "mesmas regras da tela de preenchimento, sem abrir a janela e sem impressora.\n"
            "\n"
            "O arquivo é o que as planilhas salvam: campos separados por \";\", em UTF-8 (com\n"
            "ou sem BOM) ou Windows-1252, e uma primeira linha com os nomes das colunas, em\n"
            "qualquer ordem:\n"
            "  identificador;codigo;competencia;inss;outras;atm;contribuinte\n"
            "As colunas outras, atm e contribuinte podem faltar. Os valores vão na forma\n"
            "1.234,56 ou 1234,56; o identificador, com ou sem pontuação (formate a coluna\n"
            "como texto na planilha, para não perder os zeros à esquerda); o contribuinte\n"
            "pode ter várias linhas entre aspas. Sem contribuinte, vale o texto do cadastro\n"
            "para o identificador.\n"
            "\n"
            "Opções:\n"
            "  --saida PASTA     a pasta onde gravar um PDF por guia, com o nome que a janela\n"
            "                    oferece (\"GPS 2100 11-2026 27182818000129.pdf\"); quando duas\n"
            "                    guias do lote teriam o mesmo nome, a segunda leva \" (2)\";\n"
            "                    um arquivo de mesmo nome de antes é substituído\n"
            "  --um-pdf ARQUIVO  grava todas as guias num só PDF, uma por página (dentro da\n"
            "                    pasta de --saida, se o nome não tiver caminho)\n"
            "  --tarefas N       quantas guias gravar ao mesmo tempo (padrão: uma por núcleo)\n"
            "  --calcular-atm    calcula o campo 10 das linhas vencidas com a coluna atm\n"
            "                    vazia, pela mesma regra de \"guia --calcular-atm\"; uma\n"
            "                    coluna atm preenchida vale como está\n"
            "  --pagamento DATA  a data do pagamento, DD/MM/AAAA, para --calcular-atm\n"
            "                    (padrão: hoje)\n"
            "  -h, --help        mostra este texto\n"
            "\n"
            "Uma linha recusada é informada com o seu número e a mensagem da tela de\n"
            "preenchimento, e as outras seguem. No fim, o resumo: \"N guias geradas,\n"
            "M recusadas\". Nenhum arquivo fica pela metade. Um link simbólico, um\n"
            "dispositivo, o cadastro ou o próprio arquivo CSV nunca são substituídos.\n"
            "\n"
            "Cadastro (só lido, nunca alterado): %1\n"
            "Feriados locais (opcional; uma data por linha, DD/MM/AAAA ou DD/MM): %2\n"
            "\n"
            "Saída: 0 quando todas as linhas viraram guias; 1 quando alguma foi recusada ou o\n"
            "lote parou antes do fim; 2 em erro de uso.\n")
              .arg(QDir::toNativeSeparators(arquivoCadastro), QDir::toNativeSeparators(arquivoFeriados));
}

int executar(const QStringList& argumentos, const Comandos::Contexto& contexto, const Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption saida(QStringLiteral("saida"), QString(), QStringLiteral("PASTA"));
    const QCommandLineOption umPdf(QStringLiteral("um-pdf"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption tarefas(QStringLiteral("tarefas"), QString(), QStringLiteral("N"));
    const QCommandLineOption ajudaOpcao(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ saida, umPdf, tarefas, ajudaOpcao });
    const OpcoesAtm calculoAtm;
    calculoAtm.registrar(parser);
    QString erro;
    if (!Comandos::ler(parser, kNome, argumentos, &erro))
        return Comandos::erroDeUso(console, kNome, erro, uso());
    if (parser.isSet(ajudaOpcao)) {
        console.out(ajuda(contexto.arquivoCadastro, contexto.feriados.arquivo));
        return 0;
    }
    const QStringList posicionais = parser.positionalArguments();
    if (posicionais.isEmpty())
        return Comandos::erroDeUso(console, kNome, QStringLiteral("Falta o ARQUIVO.csv"), uso());
    if (posicionais.size() > 1)
        return Comandos::erroDeUso(console, kNome,
            QStringLiteral("Argumento inesperado: %1").arg(Console::escaped(posicionais.at(1))), uso());

    Lote::Opcoes opcoes;
    opcoes.csv = posicionais.first();
    opcoes.pasta = parser.value(saida);
    opcoes.umPdf = parser.value(umPdf);
    if (opcoes.pasta.isEmpty() && opcoes.umPdf.isEmpty())
        return Comandos::erroDeUso(console, kNome, QStringLiteral("Falta --saida PASTA"), uso());
    if (parser.isSet(tarefas)) {
        bool numero = false;
        opcoes.tarefas = parser.value(tarefas).toInt(&numero);
        if (!numero || opcoes.tarefas < 1)
            return Comandos::erroDeUso(console, kNome,
                QStringLiteral("--tarefas pede um número a partir de 1: %1")
                    .arg(Console::escaped(parser.value(tarefas))),
                uso());
    }

    Comandos::avisarFeriados(contexto, kNome, console);
    const OpcoesAtm::Leitura calculo = calculoAtm.ler(parser, contexto, console);
    if (!calculo.erroDeUso.isEmpty())
        return Comandos::erroDeUso(console, kNome, calculo.erroDeUso, uso());
    if (!calculo.recusa.isEmpty()) {
        Comandos::avisar(console, kNome, calculo.recusa);
        return 1;
    }
    opcoes.calculoAtm = calculo.calculo;

    const Lote::Resumo resumo = Lote::executar(opcoes, contexto, console);
    if (resumo.faltaramTaxas)
        console.err(OpcoesAtm::dicaTaxas() + QLatin1Char('\n'));
    console.out(Lote::textoResumo(resumo) + QLatin1Char('\n'));
    return resumo.recusadas == 0 && resumo.interrupcao.isEmpty() ? 0 : 1;
}

Comandos::Comando comando()
{
    return { kNome, QStringLiteral("grava em PDF as guias de um arquivo CSV, uma por linha"),
        [](int argc, char** argv, const QStringList& argumentos) {
            return Comandos::comAplicacao(
                argc, argv, [&] { return executar(argumentos, Comandos::contextoPadrao(), Console()); });
        } };
}

} // namespace ComandoLote
