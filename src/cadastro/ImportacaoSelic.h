#pragma once

#include "cadastro/ArquivoSelic.h"
#include "cadastro/AtualizacaoSelic.h"
#include "guia/TabelaSelic.h"

#include <QDate>
#include <QList>
#include <QString>

// SELIC rates the user brings in, from the Banco Central, from a file they
// saved, or typed for one month: checked whole first, and kept in the user's
// table only when every one of them passed. The window and the commands
// both bring rates in through here.
class ImportacaoSelic
{
public:
    static ImportacaoSelic doBanco(const AtualizacaoSelic::Resultado& resultado);
    // A month from `hoje`'s on is not over and is left out.
    static ImportacaoSelic doArquivo(const QString& caminho, const QDate& hoje);
    // One month's rate as the user types it ("1,07").
    static ImportacaoSelic digitada(int anoMes, const QString& taxa, const QDate& hoje);

    // Why nothing is to be kept; empty when the rates passed.
    QString erro() const { return m_erro; }
    const TabelaSelic& tabela() const { return m_tabela; }

    // Adds the rates to the user's table; false with the reason (the
    // refusal itself, or why the table could not be written).
    bool guardar(const ArquivoSelic& arquivo, const QDate& hoje, QString* erro) const;
    // What was kept, for the user.
    QString mensagem() const;

private:
    TabelaSelic m_tabela;
    QString m_erro;
    // The source as the user's table names it, and as the user is told.
    QString m_fonte;
    QString m_resumo;
    QList<int> m_naoEncerrados;
};
