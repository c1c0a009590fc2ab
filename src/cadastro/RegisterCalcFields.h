#pragma once

#include "cadastro/RegisterEntry.h"

#include <QString>

// The list's two display fields, worked out from a row whenever it is read.
struct CamposCalculados
{
    QString idEstabFmt;
    QString txDadosFmt;
};

CamposCalculados ClientDataSetCalcFields(const RegisterEntry& row);

// The text before the first carriage return (all of it when there is
// none), cut to 20.
QString PrimeiraLinhaDados(const QString& txDadosContrib);
