#pragma once

#include "cli/Comandos.h"

#include <QString>
#include <QStringList>

// What the command line asks of the program, decided before any window
// system is touched: --help and --version work without a display and never
// run the printer check, which belongs to the window. With no arguments the
// program opens its window, as it always has; the executable built without
// the window refuses that as a usage error.
namespace CommandLine {

enum class Modo {
    Janela, // no arguments: the window
    Ajuda, // --help: the usage text on standard output, status 0
    Versao, // --version: the version on standard output, status 0
    Erro, // a usage error: the message and the usage on standard error, status 2
    Comando, // a command of the program, by its name
};

struct Pedido
{
    Modo modo = Modo::Janela;
    // Modo::Erro: what was wrong, in Portuguese.
    QString erro;
    // Modo::Comando: the command's name and every argument after it.
    QString comando;
    QStringList argumentos;
};

// The commands known to the program, in the order the usage lists them.
QList<Comandos::Comando>& comandos();

// arguments[0] is the program as it was started.
Pedido ler(const QStringList& arguments);

// The usage text: how to start the window and each command, and the options.
QString ajuda();
// Everything but the window: prints what was asked and returns the status.
int responder(const Pedido& pedido, int argc, char** argv);

// The arguments as the program received them.
QStringList argumentos(int argc, char** argv);

} // namespace CommandLine
