#pragma once

#include "core/Money.h"
#include "core/TCritMatricula.h"

#include <QString>

// The contents of one slip, by the printed form's field numbers, as the
// entry page's controls hold them at the moment of use.
struct TDadosGPS
{
    // Field 4, as the period field holds it after its exit check.
    struct Competencia
    {
        QString texto; // value text MMYYYY, empty when nothing is typed
        int mes = 0;
        int ano = 0;
        int anoMes = 0; // YearMonth: year * 100 + month
        QString formatado; // FormattedText: MM/YYYY
        QString mensagemErro; // ErrorMessage

        // The numbers the period field derives from a four-digit-year value text.
        static Competencia deTexto(const QString& texto, const QString& mensagemErro = QString());
    };

    // Field 5.
    struct Identificador
    {
        QString texto; // digits without mask characters
        TTipo tipo = TTipo::CNPJ;
    };

    QString texto; // 1: name / address / telephone
    QString vencimento; // 2: dd/MM/yyyy or empty
    QString codigo; // 3: four-digit payment code or empty
    Competencia competencia; // 4
    Identificador identificador; // 5
    // 6 and 9: the amount, and whether the field is filled (Valor::preenchido:
    // a zero amount shows as an empty field).
    Money inss;
    bool inssPreenchido = false;
    Money outras;
    bool outrasPreenchido = false;
    Money atm; // 10

    // 11: the total.
    Money total() const { return inss + outras + atm; }
};
