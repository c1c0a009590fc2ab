#pragma once

#include "guia/TabelaSelic.h"
#include "support/LocalHttpServer.h"

#include <QDate>
#include <QUrlQuery>

// The Banco Central's series as a test server gives it: the program's months
// and, after them, these; a month not over yet carries its rate so far.
namespace SelicFixture {

// Today in the tests that ask the server: June 2026, its rate not final.
inline const QDate kHoje(2026, 6, 15);

inline TabelaSelic serie()
{
    TabelaSelic tabela = TabelaSelic::doPrograma();
    const int depois[][2] = { { 202601, 116 }, { 202602, 100 }, { 202603, 121 }, { 202604, 109 },
        { 202605, 107 }, { 202606, 41 } };
    for (const auto& mes : depois)
        tabela.definir(mes[0], mes[1], TabelaSelic::Origem::Usuario);
    return tabela;
}

// The rows of the span a request asks for, in the service's JSON.
inline QByteArray resposta(const QByteArray& target)
{
    const QUrlQuery consulta(QUrl(QString::fromUtf8(target)).query());
    const QDate de = QDate::fromString(
        consulta.queryItemValue(QStringLiteral("dataInicial")), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(
        consulta.queryItemValue(QStringLiteral("dataFinal")), QStringLiteral("dd/MM/yyyy"));
    QByteArrayList linhas;
    const TabelaSelic tabela = serie();
    for (auto it = tabela.meses().constBegin(); it != tabela.meses().constEnd(); ++it) {
        const QDate primeiro(it.key() / 100, it.key() % 100, 1);
        if (primeiro < de || primeiro > ate)
            continue;
        linhas << QStringLiteral(R"({"data":"%1","valor":"%2.%3"})")
                      .arg(primeiro.toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(it->centesimos / 100)
                      .arg(it->centesimos % 100, 2, 10, QLatin1Char('0'))
                      .toUtf8();
    }
    return '[' + linhas.join(',') + ']';
}

inline LocalHttpServer::Reply boa(const QByteArray& target)
{
    return { 200, resposta(target), false };
}

} // namespace SelicFixture
