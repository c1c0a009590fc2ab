#pragma once

#include "cli/Comandos.h"
#include "cli/Console.h"

#include <QStringList>

// "emissor-gps guia": one slip from its fields on the command line, checked exactly
// as the entry page checks it, written as a PDF. Nothing is shown and no
// printer is asked for. Status 0 written (silent unless --verbose), 1
// refused or not written (the reason on standard error, no file), 2 a usage
// error.
namespace ComandoGuia {

Comandos::Comando comando();

// The command after its name, in a running application.
int executar(const QStringList& argumentos, const Comandos::Contexto& contexto, const Console& console);

QString uso();
QString ajuda(const QString& arquivoCadastro, const QString& arquivoFeriados);

} // namespace ComandoGuia
