#include "cli/Comandos.h"

#include "cadastro/RegisterLocation.h"
#include "core/Clock.h"
#include "core/TQVRFileVersion.h"
#include "slip/SlipPdf.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

#ifndef GPS_PROGRAM
#error "GPS_PROGRAM must be defined by the build"
#endif

QtMessageHandler g_tratadorQt = nullptr;
Comandos::Programa g_programa { QStringLiteral(GPS_PROGRAM), true };

// Qt's notes about the session it runs in (no runtime folder, no display)
// would break a command's promise of silence; its errors still go out.
void soErrosGraves(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if ((tipo == QtCriticalMsg || tipo == QtFatalMsg) && g_tratadorQt)
        g_tratadorQt(tipo, contexto, mensagem);
}

} // namespace

namespace Comandos {

const Programa& programa()
{
    return g_programa;
}

void setPrograma(const Programa& programa)
{
    g_programa = programa;
}

QString versao(const QString& executavel)
{
    TQVRFileVersion version;
    version.setFileName(executavel);
    return QStringLiteral("%1 %2").arg(programa().nome, version.FileVersion());
}

Contexto contextoPadrao()
{
    const RegisterLocation local = RegisterLocation::current();
    return { Clock::today(), local.fileName, SlipPdf::criador(QCoreApplication::applicationFilePath()),
        FeriadosLocais::lerArquivo(local.holidaysFileName) };
}

void avisarFeriados(const Contexto& contexto, const QString& comando, const Console& console)
{
    const QString aviso = contexto.feriados.aviso();
    if (!aviso.isEmpty())
        avisar(console, comando, aviso);
}

int comAplicacao(int argc, char** argv, const std::function<int()>& corpo)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_tratadorQt = qInstallMessageHandler(soErrosGraves);
    // The command's arguments are its own: a value such as "-platform" or
    // "-reverse" must not reach Qt, which would act on it.
    int argcQt = argc > 0 ? 1 : 0;
    char* argvQt[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    const QGuiApplication app(argcQt, argvQt);
    return corpo();
}

QString paraTerminal(const QString& mensagem)
{
    QString texto = mensagem;
    return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

bool ler(QCommandLineParser& parser, const QString& comando, const QStringList& argumentos, QString* erro)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (parser.parse(QStringList { programa().nome + QLatin1Char(' ') + comando } + argumentos))
        return true;
    const QStringList desconhecidas = parser.unknownOptionNames();
    if (!desconhecidas.isEmpty()) {
        const QString nome = desconhecidas.first();
        *erro
            = QStringLiteral("Opção desconhecida: %1%2")
                  .arg(nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), Console::escaped(nome));
        return false;
    }
    // Qt's only other complaint: an option that takes a value came last.
    *erro = QStringLiteral("Falta o valor de %1")
                .arg(Console::escaped(argumentos.isEmpty() ? comando : argumentos.last()));
    return false;
}

int erroDeUso(const Console& console, const QString& comando, const QString& erro, const QString& uso)
{
    console.err(QStringLiteral("%4 %1: %2\n\n%3Use \"%4 %1 --help\" para a descrição completa.\n")
                    .arg(comando, erro, uso, programa().nome));
    return 2;
}

void avisar(const Console& console, const QString& comando, const QString& mensagem)
{
    console.err(QStringLiteral("%1 %2: %3\n").arg(programa().nome, comando, mensagem));
}

} // namespace Comandos
