#include "cli/CommandLine.h"

#include "cadastro/RegisterLocation.h"
#include "cli/ComandoGuia.h"
#include "cli/ComandoLote.h"
#include "cli/ComandoTaxas.h"
#include "cli/Console.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace CommandLine {

namespace {

QCommandLineOption opcaoAjuda()
{
    return QCommandLineOption({ QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Mostra este texto de uso e termina."));
}

QCommandLineOption opcaoVersao()
{
    return QCommandLineOption({ QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version") },
        QStringLiteral("Mostra a versão do programa e termina."));
}

const Comandos::Comando* acharComando(const QString& nome)
{
    for (const Comandos::Comando& c : comandos()) {
        if (c.nome == nome)
            return &c;
    }
    return nullptr;
}

} // namespace

QList<Comandos::Comando>& comandos()
{
    static QList<Comandos::Comando> lista { ComandoGuia::comando(), ComandoLote::comando(),
        ComandoTaxas::comando() };
    return lista;
}

QStringList argumentos(int argc, char** argv)
{
    QStringList lista;
    for (int i = 0; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

Pedido ler(const QStringList& arguments)
{
    // The program's options come first; the first word that is not one
    // (or whatever follows "--") names a command, which takes every
    // argument after its name as its own.
    QStringList opcoes { arguments.value(0) };
    QStringList resto;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argumento = arguments.at(i);
        if (argumento == QLatin1String("--")) {
            resto = arguments.mid(i + 1);
            break;
        }
        if (!argumento.startsWith(QLatin1Char('-')) || argumento == QLatin1String("-")) {
            resto = arguments.mid(i);
            break;
        }
        opcoes << argumento;
    }

    Pedido pedido;
    if (opcoes.size() == 1) {
        if (resto.isEmpty())
            return pedido;
        if (!acharComando(resto.first())) {
            pedido.modo = Modo::Erro;
            pedido.erro = QStringLiteral("Comando desconhecido: %1").arg(Console::escaped(resto.first()));
            return pedido;
        }
        pedido.modo = Modo::Comando;
        pedido.comando = resto.first();
        pedido.argumentos = resto.mid(1);
        return pedido;
    }

    QCommandLineParser parser;
    const QCommandLineOption ajudaOpcao = opcaoAjuda();
    const QCommandLineOption versaoOpcao = opcaoVersao();
    parser.addOption(ajudaOpcao);
    parser.addOption(versaoOpcao);
    if (!parser.parse(opcoes)) {
        pedido.modo = Modo::Erro;
        const QStringList desconhecidas = parser.unknownOptionNames();
        pedido.erro = desconhecidas.isEmpty()
            ? parser.errorText()
            : QStringLiteral("Opção desconhecida: %1")
                  .arg((desconhecidas.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"))
                      + Console::escaped(desconhecidas.first()));
        return pedido;
    }
    if (!resto.isEmpty()) {
        pedido.modo = Modo::Erro;
        pedido.erro = QStringLiteral("Argumento inesperado: %1").arg(Console::escaped(resto.first()));
    } else if (parser.isSet(ajudaOpcao)) {
        pedido.modo = Modo::Ajuda;
    } else {
        pedido.modo = Modo::Versao;
    }
    return pedido;
}

QString ajuda()
{
    const Comandos::Programa& programa = Comandos::programa();
    QString texto = programa.janela
        ? QStringLiteral("Uso: %1 [opção]\n"
                         "     %1 <comando> [argumentos]\n"
                         "\n"
                         "Preenchimento, conferência e impressão da Guia da Previdência Social (GPS).\n"
                         "Sem argumentos, abre a janela do programa.\n")
              .arg(programa.nome)
        : QStringLiteral("Uso: %1 <comando> [argumentos]\n"
                         "     %1 [opção]\n"
                         "\n"
                         "Preenchimento e conferência da Guia da Previdência Social (GPS) sem janela:\n"
                         "os comandos que gravam guias em PDF.\n")
              .arg(programa.nome);
    if (!comandos().isEmpty()) {
        texto += QStringLiteral("\nComandos:\n");
        for (const Comandos::Comando& c : comandos())
            texto += QStringLiteral("  %1  %2\n").arg(c.nome.leftJustified(18), c.resumo);
        texto += QStringLiteral("Use \"%1 <comando> --help\" para os argumentos de cada comando.\n")
                     .arg(programa.nome);
    }
    texto += QStringLiteral("\nOpções:\n");
    for (const QCommandLineOption& o : { opcaoAjuda(), opcaoVersao() }) {
        QStringList nomes;
        for (const QString& nome : o.names())
            nomes << (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
        texto += QStringLiteral("  %1  %2\n")
                     .arg(nomes.join(QStringLiteral(", ")).leftJustified(18), o.description());
    }
    const RegisterLocation local = RegisterLocation::current();
    texto += QStringLiteral("\nCadastro de contribuintes:\n  %1\n")
                 .arg(QDir::toNativeSeparators(local.fileName));
    texto += QStringLiteral("\nFeriados locais (opcional; uma data por linha, DD/MM/AAAA ou DD/MM):\n  %1\n")
                 .arg(QDir::toNativeSeparators(local.holidaysFileName));
    return texto;
}

int responder(const Pedido& pedido, int argc, char** argv)
{
    switch (pedido.modo) {
    case Modo::Janela:
        if (!Comandos::programa().janela) {
            Console().err(QStringLiteral("%1: Falta o comando: este programa não tem janela.\n\n")
                              .arg(Comandos::programa().nome)
                + ajuda());
            return 2;
        }
        break;
    case Modo::Ajuda:
        Console().out(ajuda());
        return 0;
    case Modo::Versao: {
        const QCoreApplication app(argc, argv);
        Console().out(Comandos::versao(QCoreApplication::applicationFilePath()) + QLatin1Char('\n'));
        return 0;
    }
    case Modo::Erro:
        Console().err(QStringLiteral("%1: %2\n\n").arg(Comandos::programa().nome, pedido.erro) + ajuda());
        return 2;
    case Modo::Comando:
        return acharComando(pedido.comando)->executar(argc, argv, pedido.argumentos);
    }
    return 0;
}

} // namespace CommandLine
