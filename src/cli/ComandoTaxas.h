#pragma once

#include "cli/Comandos.h"
#include "cli/Console.h"

#include <QStringList>

// "emissor-gps taxas": the SELIC table the fine and interest are worked out with.
// Alone it tells the table's last month and where each run of months comes
// from; --atualizar asks the Banco Central for the rates (the only command
// that uses the network, and only then); --importar reads them from a file
// the user saved. Either keeps them in the user's table beside the register.
// Status 0 done, 1 nothing changed (the reason on standard error), 2 a
// usage error.
namespace ComandoTaxas {

Comandos::Comando comando();

// The command after its name, in a running application.
int executar(const QStringList& argumentos, const Comandos::Contexto& contexto, const Console& console);

QString uso();
QString ajuda(const QString& arquivoTaxas);

} // namespace ComandoTaxas
