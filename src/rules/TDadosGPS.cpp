#include "rules/TDadosGPS.h"

#include "components/TCompetenciaEdit.h"

TDadosGPS::Competencia TDadosGPS::Competencia::deTexto(const QString& texto, const QString& mensagemErro)
{
    const TCompetenciaEdit::Valores valores
        = TCompetenciaEdit::CalcularValores(texto, TCompetenciaEdit::TYearDigitsOptions::Four);
    Competencia c;
    c.texto = texto;
    c.mes = valores.month;
    c.ano = valores.year;
    c.anoMes = valores.yearMonth;
    c.formatado = valores.formattedText;
    c.mensagemErro = mensagemErro;
    return c;
}
