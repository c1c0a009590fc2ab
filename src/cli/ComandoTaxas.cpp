#include "cli/ComandoTaxas.h"

#include "cadastro/ArquivoSelic.h"
#include "cadastro/AtualizacaoSelic.h"
#include "cadastro/ImportacaoSelic.h"

#include <QCommandLineParser>
#include <QDir>

namespace ComandoTaxas {

namespace {

const QString kNome = QStringLiteral("taxas");

} // namespace

QString uso()
{
    return QStringLiteral("Uso: %1 %2 [--atualizar | --importar ARQUIVO]\n")
        .arg(Comandos::programa().nome, kNome);
}

QString ajuda(const QString& arquivoTaxas)
{
    return uso()
        + QStringLiteral("\n"
                         "Mostra a tabela de taxas SELIC com que a multa e os juros da guia vencida são\n"
                         "calculados (--calcular-atm de \"guia\" e \"lote\", e o botão Calcular... da\n"
                         "janela): o último mês que ela tem e de onde vem cada parte. O programa traz as\n"
                         "taxas de 01/2009 em diante até a sua versão; os meses seguintes ficam na tabela\n"
                         "do usuário, que vale sobre a do programa nos meses que tiver.\n"
                         "\n"
                         "Opções:\n"
                         "  --atualizar         busca as taxas no Banco Central (série 4390, Selic\n"
                         "                      acumulada no mês) pela internet, com o proxy do sistema;\n"
                         "                      o mês corrente, ainda não encerrado, fica de fora\n"
                         "  --importar ARQUIVO  lê as taxas de um arquivo: a tabela copiada da página\n"
                         "                      \"Taxa de Juros Selic\" da Receita Federal, o CSV\n"
                         "                      exportado pelo Banco Central (data;valor) ou linhas\n"
                         "                      MM/AAAA;0,99\n"
                         "  -h, --help          mostra este texto\n"
                         "\n"
                         "Cada taxa é conferida (um mês, um percentual acima de 0 e até 5) antes de\n"
                         "qualquer coisa ser gravada: uma resposta ou um arquivo com um erro não muda\n"
                         "nada.\n"
                         "\n"
                         "Tabela do usuário: %1\n"
                         "\n"
                         "Saída: 0 quando a tabela foi mostrada ou gravada; 1 quando nada mudou (o motivo\n"
                         "vai para a saída de erros); 2 em erro de uso.\n")
              .arg(QDir::toNativeSeparators(arquivoTaxas));
}

int executar(const QStringList& argumentos, const Comandos::Contexto& contexto, const Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption atualizar(QStringLiteral("atualizar"));
    const QCommandLineOption importar(QStringLiteral("importar"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption ajudaOpcao(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ atualizar, importar, ajudaOpcao });
    QString erro;
    if (!Comandos::ler(parser, kNome, argumentos, &erro))
        return Comandos::erroDeUso(console, kNome, erro, uso());
    const ArquivoSelic arquivo(contexto.arquivoCadastro);
    if (parser.isSet(ajudaOpcao)) {
        console.out(ajuda(arquivo.caminho()));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Comandos::erroDeUso(console, kNome,
            QStringLiteral("Argumento inesperado: %1").arg(parser.positionalArguments().first()), uso());
    if (parser.isSet(atualizar) && parser.isSet(importar))
        return Comandos::erroDeUso(
            console, kNome, QStringLiteral("Use --atualizar ou --importar, não os dois"), uso());

    std::optional<ImportacaoSelic> novas;
    if (parser.isSet(atualizar)) {
        const AtualizacaoSelic::Resultado r = AtualizacaoSelic::executar(contexto.hoje);
        novas = ImportacaoSelic::doBanco(r);
    } else if (parser.isSet(importar)) {
        novas = ImportacaoSelic::doArquivo(parser.value(importar), contexto.hoje);
    }
    if (novas) {
        if (!novas->guardar(arquivo, contexto.hoje, &erro)) {
            console.err(erro + QLatin1Char('\n'));
            return 1;
        }
        console.out(novas->mensagem() + QLatin1Char('\n'));
    }
    console.out(ArquivoSelic::descrever(arquivo.carregar(), arquivo.caminho()));
    return 0;
}

Comandos::Comando comando()
{
    return { kNome, QStringLiteral("mostra, atualiza ou importa a tabela de taxas SELIC"),
        [](int argc, char** argv, const QStringList& argumentos) {
            return Comandos::comAplicacao(
                argc, argv, [&] { return executar(argumentos, Comandos::contextoPadrao(), Console()); });
        } };
}

} // namespace ComandoTaxas
