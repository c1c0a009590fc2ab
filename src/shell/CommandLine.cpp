/*
 * Turns the process arguments into a request (a Pedido) and then acts on it. argumentos converts
 * argv to strings. ler sorts them: a first argument without a leading '-' must name a registered
 * command and takes every later argument, while anything else goes through a parser that knows
 * only -h/--help and -v/--version. responder prints the help, the version, or the error followed
 * by the help, or it hands the command's arguments to its executar. Commands live in one
 * process-wide list that comandos returns by reference, so they must be registered before ler or
 * ajuda run.
 */
#include "shell/CommandLine.h"

#include "shell/RegisterLocation.h"
#include "windows/TQVRFileVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace CommandLine {

namespace {

// Writes UTF-8 bytes rather than the locale's encoding. It flushes at once so the text appears
// before the process returns its exit code.
void escrever(std::FILE* destino, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), destino);
    std::fflush(destino);
}

QCommandLineOption opcaoAjuda()
{
    return QCommandLineOption({ QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Mostra este texto de uso e termina."));
}

QCommandLineOption opcaoVersao()
{
    return QCommandLineOption({ QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Mostra a versão do programa e termina."));
}

// Linear, case-sensitive search by exact name. It returns a pointer into the static list, or null
// when no command matches.
const Comando* acharComando(const QString& nome)
{
    for (const Comando& c : comandos()) {
        if (c.nome == nome)
            return &c;
    }
    return nullptr;
}

} // namespace

// Function-local static: built on the first call and shared by every caller, so registering a
// command means appending to this reference.
QList<Comando>& comandos()
{
    static QList<Comando> lista;
    return lista;
}

// argv[0] is kept because QCommandLineParser::parse treats the first entry as the program name.
// Each argument is decoded with the system's local 8-bit encoding.
QStringList argumentos(int argc, char** argv)
{
    QStringList lista;
    for (int i = 0; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

Pedido ler(const QStringList& arguments)
{
    Pedido pedido;
    // With only the program name, the Pedido goes back exactly as default-constructed.
    if (arguments.size() <= 1)
        return pedido;

    // A command takes every argument after its name as its own.
    const QString primeiro = arguments.at(1);
    // For example, "gps importar -x a" gives comando "importar" and argumentos ["-x", "a"].
    // Options after a command name are never checked here.
    if (!primeiro.startsWith(QLatin1Char('-'))) {
        if (!acharComando(primeiro)) {
            pedido.modo = Modo::Erro;
            pedido.erro = QStringLiteral("Comando desconhecido: %1").arg(primeiro);
            return pedido;
        }
        pedido.modo = Modo::Comando;
        pedido.comando = primeiro;
        // mid(2) drops the program name and the command name.
        pedido.argumentos = arguments.mid(2);
        return pedido;
    }

    QCommandLineParser parser;
    const QCommandLineOption ajudaOpcao = opcaoAjuda();
    const QCommandLineOption versaoOpcao = opcaoVersao();
    parser.addOption(ajudaOpcao);
    parser.addOption(versaoOpcao);
    // parse fails on an unknown option. unknownOptionNames lists names without dashes, so the
    // message puts them back: one dash for a single letter, two otherwise. So "x" becomes "-x" and
    // "foo" becomes "--foo".
    if (!parser.parse(arguments)) {
        pedido.modo = Modo::Erro;
        const QStringList desconhecidas = parser.unknownOptionNames();
        pedido.erro = desconhecidas.isEmpty()
            ? parser.errorText()
            : QStringLiteral("Opção desconhecida: %1")
                  .arg((desconhecidas.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"))
                      + desconhecidas.first());
        return pedido;
    }
    // A leading bare word already took the command route, so a positional here follows an option,
    // as in "gps -h extra".
    if (!parser.positionalArguments().isEmpty()) {
        pedido.modo = Modo::Erro;
        pedido.erro = QStringLiteral("Argumento inesperado: %1").arg(parser.positionalArguments().first());
    } else if (parser.isSet(ajudaOpcao)) {
        pedido.modo = Modo::Ajuda;
    } else {
        // Every other successful parse ends here, -v included.
        pedido.modo = Modo::Versao;
    }
    return pedido;
}

// Lists the same option objects that ler parses, so the help text shows their real names and
// descriptions.
QString ajuda()
{
    QString texto
        = QStringLiteral("Uso: gps [opção]\n"
                         "     gps <comando> [argumentos]\n"
                         "\n"
                         "Preenchimento, conferência e impressão da Guia da Previdência Social (GPS).\n"
                         "Sem argumentos, abre a janela do programa.\n");
    if (!comandos().isEmpty()) {
        texto += QStringLiteral("\nComandos:\n");
        for (const Comando& c : comandos())
            texto += QStringLiteral("  %1  %2\n").arg(c.nome.leftJustified(14), c.resumo);
        texto += QStringLiteral("Use \"gps <comando> --help\" para os argumentos de cada comando.\n");
    }
    texto += QStringLiteral("\nOpções:\n");
    for (const QCommandLineOption& o : { opcaoAjuda(), opcaoVersao() }) {
        // Relies on each option having exactly a short and a long name, which both factories give.
        // leftJustified pads to 14 columns without cutting longer names.
        const QString nomes = QStringLiteral("-%1, --%2").arg(o.names().at(0), o.names().at(1));
        texto += QStringLiteral("  %1  %2\n").arg(nomes.leftJustified(14), o.description());
    }
    texto += QStringLiteral("\nCadastro de contribuintes:\n  %1\n")
                 .arg(QDir::toNativeSeparators(RegisterLocation::current().fileName));
    return texto;
}

QString versao(const QString& executavel)
{
    TQVRFileVersion version;
    version.setFileName(executavel);
    return QStringLiteral("gps %1").arg(version.FileVersion());
}

int responder(const Pedido& pedido, int argc, char** argv)
{
    switch (pedido.modo) {
    case Modo::Janela:
        break;
    case Modo::Ajuda:
        escrever(stdout, ajuda());
        return 0;
    case Modo::Versao: {
        // applicationFilePath needs a QCoreApplication. One is made only for this branch and is
        // destroyed on return.
        const QCoreApplication app(argc, argv);
        escrever(stdout, versao(QCoreApplication::applicationFilePath()) + QLatin1Char('\n'));
        return 0;
    }
    case Modo::Erro:
        // Errors go to stderr with exit code 2, followed by the full usage text.
        escrever(stderr, QStringLiteral("gps: %1\n\n").arg(pedido.erro) + ajuda());
        return 2;
    case Modo::Comando:
        // No null check: ler only sets Modo::Comando after finding the name, so this holds while
        // the list is unchanged between the two calls.
        return acharComando(pedido.comando)->executar(argc, argv, pedido.argumentos);
    }
    return 0;
}

} // namespace CommandLine
