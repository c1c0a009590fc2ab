#include "cli/CommandLine.h"
#include "gui/shell/Application.h"

// The program: its window, or a command of the command line.
int main(int argc, char** argv)
{
    const CommandLine::Pedido pedido = CommandLine::ler(CommandLine::argumentos(argc, argv));
    if (pedido.modo == CommandLine::Modo::Janela)
        return Application::run(argc, argv);
    return CommandLine::responder(pedido, argc, argv);
}
