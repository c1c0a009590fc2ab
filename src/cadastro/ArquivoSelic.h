#pragma once

#include "guia/TabelaSelic.h"

#include <QDate>
#include <QString>

// The SELIC table the program works with: the one it comes with, and over
// it the user's own, selic.csv in the register's folder, which holds the
// months the user brought in (from the Banco Central, a file, or typed)
// and overrides the program's in the months it covers.
class ArquivoSelic
{
public:
    static const QString kNomeArquivo;

    // The table beside this register file.
    explicit ArquivoSelic(const QString& arquivoCadastro);

    // The user's file.
    QString caminho() const { return m_caminho; }

    struct Carga
    {
        // The program's table with the user's over it.
        TabelaSelic tabela;
        // The user's months alone.
        TabelaSelic usuario;
        // The user's file could not be read: why. The program's table is
        // used alone then, and the file is left as it is.
        QString aviso;
    };
    Carga carregar() const;

    // Adds `novos` to the user's file, each month replacing the one it had,
    // with `fonte` among the sources named at its top. The file is written
    // whole into a new file that then takes the old one's place: either the
    // new table is there or the old one still is. False with the reason.
    bool acrescentar(const TabelaSelic& novos, const QString& fonte, const QDate& hoje, QString* erro) const;

    // What "taxas" tells: the table's last month, and where each run of
    // months comes from.
    static QString descrever(const Carga& carga, const QString& caminho);

private:
    QString m_pasta;
    QString m_caminho;
};
