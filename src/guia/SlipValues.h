#pragma once

#include <QString>

// The printed values of one slip, already in the form they are printed: the
// entry page's texts, the formatted identifier, amounts as displayed.
struct SlipValues
{
    QString contribuinte; // field 1: lines of name, address, telephone
    QString vencimento; // field 2: dd/MM/yyyy
    QString codigoPagamento; // field 3
    QString competencia; // field 4: MM/YYYY
    QString identificador; // field 5, formatted by its kind
    QString valorInss; // field 6
    QString valorOutrasEntidades; // field 9
    QString valorAtmMultaJuros; // field 10
    QString total; // field 11
    // The 44-digit barcode number; empty when the slip carries no barcode.
    QString codigoBarras;
};
