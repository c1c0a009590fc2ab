#pragma once

#include "guia/CalendarioBancario.h"

#include <QList>
#include <QString>

// The user's own holidays (a patron saint's day, a state's date), which
// only the user knows: a plain text file beside the register, one date a
// line, DD/MM/AAAA for that year alone or DD/MM for every year, "#"
// starting a comment. A line that is not a date is skipped and reported by
// its number; no file means no local holiday.
struct FeriadosLocais
{
    // "feriados.txt".
    static const QString nomeArquivo;
    // Far beyond any list of dates; the file is read whole.
    static constexpr qint64 kTamanhoMaximo = 64 * 1024;

    struct LinhaRecusada
    {
        int numero;
        QString texto;
    };

    // The file read; empty for a text.
    QString arquivo;
    // The national calendar with the dates read.
    CalendarioBancario calendario;
    QList<LinhaRecusada> recusadas;
    // The file is there but could not be read: no local holiday was taken.
    QString erro;

    static FeriadosLocais ler(const QString& texto);
    static FeriadosLocais lerArquivo(const QString& arquivo);

    // What the user is told about the file, a line break between lines;
    // empty when every line was a date.
    QString aviso() const;
};
