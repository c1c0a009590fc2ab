#pragma once

#include "register/RegisterEntry.h"

#include <QString>

// The list's two display fields, worked out from a row whenever it is read.
struct CamposCalculados
{
    QString idEstabFmt;
    QString txDadosFmt;
};

CamposCalculados ClientDataSetCalcFields(const RegisterEntry& row);

// The identifier laid into its kind's pattern: "1" CNPJ, "2" NIT, "3" CEI by
// the first character of TP_MAT; empty for any other kind. Missing digits
// are blanks, digits beyond the pattern are appended; cut to 20.
QString FormatarIdEstab(const QString& idEstab, const QString& tpMat);
// The text before the first carriage return (all of it when there is
// none), cut to 20.
QString PrimeiraLinhaDados(const QString& txDadosContrib);
