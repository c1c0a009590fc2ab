#pragma once

#include "guia/GeracaoGuia.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// One slip as text, as the command line or a line of a batch file gives it.
struct CamposGuia
{
    // Digits, with or without the dots, slash and hyphen of its pattern.
    QString identificador;
    QString codigo;
    // MM/AAAA, or the digits alone, as the period field takes them.
    QString competencia;
    // Amounts in the Brazilian form only: 1.234,56 or 1234,56. Empty: not given.
    QString inss;
    QString outras;
    QString atm;
    // Name / address / telephone; empty: the register's, when it knows the identifier.
    QString contribuinte;
};

// What the register holds for an identifier: its contributor text, or
// nothing; `erro` when the register could not be read.
struct ConsultaCadastro
{
    std::optional<QString> texto;
    QString erro;
};
using Cadastro = std::function<ConsultaCadastro(const QString& identificador)>;

// The slip as the entry page would hold it had these texts been typed
// there: the period as the period field checks it on leaving, the
// identifier's kind from the payment code as for a contributor being
// inserted, field 1 from the register when not given, field 2 left to the
// rules. `mensagem` refuses a text the page would not have taken at all (an
// amount in another form, an unknown code, a character the register cannot
// hold); the page's own rules are GeracaoGuia's.
struct LeituraGuia
{
    TDadosGPS dados;
    QString mensagem;
};

LeituraGuia LerCamposGuia(const CamposGuia& campos, const QDate& hoje, const Cadastro& cadastro);

// Reading, then the generate step of the entry page: the printed values, or
// the one message that refuses the slip.
GeracaoGuia GerarDeCampos(const CamposGuia& campos, const QDate& hoje, const Cadastro& cadastro,
    const CalendarioBancario& calendario = CalendarioBancario::atual());
