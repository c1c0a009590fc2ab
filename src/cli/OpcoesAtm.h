#pragma once

#include "cli/Comandos.h"
#include "cli/Console.h"
#include "guia/CamposGuia.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// --calcular-atm and --pagamento, as "guia" and "lote" take them: field 10
// of an overdue slip worked out for a payment day (today unless given),
// with the SELIC table beside the register.
class OpcoesAtm
{
public:
    const QCommandLineOption calcular { QStringLiteral("calcular-atm") };
    const QCommandLineOption pagamento { QStringLiteral("pagamento"), QString(),
        QStringLiteral("DD/MM/AAAA") };

    void registrar(QCommandLineParser& parser) const;

    struct Leitura
    {
        // What to work out with; nothing without --calcular-atm.
        std::optional<CalculoAtm> calculo;
        // A usage error (status 2).
        QString erroDeUso;
        // A payment day already past (status 1).
        QString recusa;
    };
    // Reads the options; a day the banks are closed and a user table that
    // could not be read are told on standard error, and the command goes on.
    Leitura ler(
        const QCommandLineParser& parser, const Comandos::Contexto& contexto, const Console& console) const;

    // The lines of the options in a command's help.
    static QString ajuda();
    // What to do when the table lacks a month.
    static QString dicaTaxas();
};
