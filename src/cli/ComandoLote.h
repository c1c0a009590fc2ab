#pragma once

#include "cli/Comandos.h"
#include "cli/Console.h"

#include <QStringList>

// "emissor-gps lote": the slips of a CSV file (see Lote), without the window. The
// summary goes to standard output; refused lines, the progress line and
// what stopped the batch to standard error. Status 0 when every line became
// a slip, 1 when any was refused or the batch stopped, 2 a usage error.
namespace ComandoLote {

Comandos::Comando comando();

// The command after its name, in a running application.
int executar(const QStringList& argumentos, const Comandos::Contexto& contexto, const Console& console);

QString uso();
QString ajuda(const QString& arquivoCadastro, const QString& arquivoFeriados);

} // namespace ComandoLote
