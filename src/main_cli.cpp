#include "cli/CommandLine.h"

// The commands alone, linked without a widget, a printer or the display
// libraries: for a server, a container or a batch node.
int main(int argc, char** argv)
{
    Comandos::setPrograma({ QStringLiteral(GPS_EXECUTABLE), false });
    return CommandLine::responder(CommandLine::ler(CommandLine::argumentos(argc, argv)), argc, argv);
}
