#include "slip/MedidasBarras.h"

#include <algorithm>
#include <cmath>

MedidasBarras MedidasParaImpressora(
    const MedidasBarras& nominais, int estreitos, int largos, qreal larguraCaixa, int pontosPorPolegada)
{
    if (nominais.estreita <= 0)
        return nominais;
    if (pontosPorPolegada == kQualquerImpressora) {
        const qreal largura = estreitos * nominais.estreita + largos * nominais.larga;
        const qreal estreita = largura / (estreitos + kRazaoQualquerImpressora * largos);
        return { estreita, kRazaoQualquerImpressora * estreita, kReducaoQualquerImpressora, 0 };
    }
    if (pontosPorPolegada <= 0)
        return nominais;
    const qreal ponto = 25.4 / pontosPorPolegada;
    const int largaEmPontos = int(std::lround(nominais.larga / ponto));
    for (int estreita = std::max(1, int(std::lround(nominais.estreita / ponto))); estreita >= 1; --estreita) {
        const int larga = std::clamp(
            largaEmPontos, kMenorRazaoLargaEstreita * estreita, kMaiorRazaoLargaEstreita * estreita);
        // The symbol starts on the dot nearest the box's edge, up to half a
        // dot either way: at 300, 600 and 1200 dpi the nominal widths are
        // whole dots and fill the box exactly.
        if ((estreitos * estreita + largos * larga) * ponto <= larguraCaixa + ponto / 2)
            return { estreita * ponto, larga * ponto, ponto / 2, ponto };
    }
    return nominais;
}
