#pragma once

#include <QtGlobal>

// How wide the bars of the collection barcode are drawn on paper.
//
// A printer does not print the page as drawn: its driver rasterises it at
// the printer's resolution and, as PDF and PostScript rasterisers do,
// blackens every dot a bar touches. A bar that straddles dots grows by one
// and the space beside it shrinks by one; at 180 to 203 dpi, where a narrow
// element is under three dots, that breaks the wide:narrow ratio and the
// bank's reader refuses the symbol. So when the printer's resolution is
// known, every element is a whole number of its dots, the symbol starts on
// a dot, and every bar is drawn half a dot narrower (a quarter at each
// edge): whichever rule the rasteriser follows, each bar comes out exactly
// its number of dots and each space too.

// Below this the draft modes of dot-matrix printers leave too few dots for a
// narrow element; the user is told before printing.
constexpr int kMenorResolucaoCodigoBarras = 180;

// Passed for the resolution when the page is for a printer nobody can ask: a
// PDF file, printed later at whatever resolution.
//
// Rasterisers do not agree either: Ghostscript (behind most CUPS drivers)
// blackens every dot a bar touches, poppler only the dots whose centre it
// covers. With the layout's widths (wide twice the narrow) no one reduction
// of the bars serves both from 180 to 1200 dpi: at 180 to 240 dpi a dot more
// or less on a narrow element of two or three dots makes it as wide as a
// wide one. So a file gets a wide element two and a half times the narrow
// one, the symbol as wide as before, and every bar 0.06 mm narrower (half a
// dot at 180 to 203 dpi, little above that): tried with both rasterisers at
// every resolution from 180 to 1200 dpi and any position of the page on the
// printer's dots, both readers read it.
constexpr int kQualquerImpressora = -1;
constexpr qreal kRazaoQualquerImpressora = 2.5;
constexpr qreal kReducaoQualquerImpressora = 0.06;

// Readers accept a wide element two to three times the narrow one.
constexpr int kMenorRazaoLargaEstreita = 2;
constexpr int kMaiorRazaoLargaEstreita = 3;

struct MedidasBarras
{
    // Element widths in mm.
    qreal estreita = 0;
    qreal larga = 0;
    // Taken off the width of every bar (not of the spaces), half at each
    // edge, in mm.
    qreal reducao = 0;
    // The printer's dot in mm: the symbol starts on a whole number of dots
    // from the paper's left edge. 0 when it starts where the layout puts it.
    qreal ponto = 0;
};

// The widths for a printer of `pontosPorPolegada` dots per inch across the
// page, for a symbol of `estreitos` narrow and `largos` wide elements in a
// box `larguraCaixa` mm wide: the whole numbers of dots nearest the nominal
// widths, the wide one kept two to three times the narrow one, and the
// narrow one a dot less while the symbol would not fit its box. For
// kQualquerImpressora, the widths of a file (above) with no grid. The nominal
// widths, unchanged, when the resolution is not known (0) or not even one
// dot per narrow element fits.
MedidasBarras MedidasParaImpressora(
    const MedidasBarras& nominais, int estreitos, int largos, qreal larguraCaixa, int pontosPorPolegada);
