#include "guia/TDadosGPS.h"

#include "core/Competencia.h"

TDadosGPS::Competencia TDadosGPS::Competencia::deTexto(const QString& texto, const QString& mensagemErro)
{
    const ::Competencia::Valores valores
        = ::Competencia::CalcularValores(texto, ::Competencia::YearDigits::Four);
    Competencia c;
    c.texto = texto;
    c.mes = valores.month;
    c.ano = valores.year;
    c.anoMes = valores.yearMonth;
    c.formatado = valores.formattedText;
    c.mensagemErro = mensagemErro;
    return c;
}
