#pragma once

#include "cli/Console.h"
#include "guia/FeriadosLocais.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// What the commands that write slips share: the world they run in, and
// their way with arguments and messages.
namespace Comandos {

// The executable the commands run in: its name, as its messages and usage
// texts give it, and whether it has the window too. The program with the
// window is the default; the command-only executable sets its own, first
// thing in main().
struct Programa
{
    QString nome;
    bool janela = true;
};
const Programa& programa();
void setPrograma(const Programa& programa);

// A command that runs without the window: its one-line summary for the
// usage text, and what runs it (its arguments, the program's name first;
// the exit status back). It makes its own application object.
struct Comando
{
    QString nome;
    QString resumo;
    std::function<int(int argc, char** argv, const QStringList& argumentos)> executar;
};

struct Contexto
{
    // The due date is worked out from this day, as the entry page does.
    QDate hoje;
    // The register, only read.
    QString arquivoCadastro;
    // The PDF's creator: the program and its version.
    QString criador;
    // The user's local holidays, from the file beside the register: the
    // bank calendar the due date is moved by.
    FeriadosLocais feriados = {};
};

// The context of the running program: today by its clock, its register
// and the holidays beside it, its version.
Contexto contextoPadrao();

// A bad line of the holidays file, on standard error, before the command's
// own work.
void avisarFeriados(const Contexto& contexto, const QString& comando, const Console& console);

// The program's name and the version the executable's embedded version block
// gives: "emissor-gps 1.4.1.0".
QString versao(const QString& executavel);

// Makes the application object a command paints with and runs `corpo`.
// Nothing is shown, so Qt's offscreen platform serves unless the user names
// another: no display is needed or asked for, and a display that has gone
// away cannot stop a command.
int comAplicacao(int argc, char** argv, const std::function<int()>& corpo);

// A message of the rules as a terminal shows it: a carriage return is a new line.
QString paraTerminal(const QString& mensagem);

// Reads `argumentos` (those after the command's name); false with the
// reason, in Portuguese, on an unknown option, a missing value or an
// unexpected argument.
bool ler(QCommandLineParser& parser, const QString& comando, const QStringList& argumentos, QString* erro);

// A usage error: the reason and the short usage on standard error; status 2.
int erroDeUso(const Console& console, const QString& comando, const QString& erro, const QString& uso);

// Any other message of a command on standard error, after the program's and
// the command's names as a usage error has them ("emissor-gps guia: ..."),
// so that a script's log tells whose message it is.
void avisar(const Console& console, const QString& comando, const QString& mensagem);

} // namespace Comandos
