#pragma once

#include "slip/SlipLayout.h"
#include "slip/SlipReport.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// Paints the GPS page onto any painter: preview, printer, PDF, image. Every
// element goes to its place in millimetres; the painter works in hundredths
// of a millimetre so that font sizes are not rounded to whole units.
//
// `pontosImpressora` is the resolution across the page of the printer the
// page is for, when known: the bars are then laid on its grid of dots
// (MedidasBarras.h). A PDF file, printed later on any printer, passes
// kQualquerImpressora for bars that read at any resolution; screen and image
// (0) keep the nominal widths.
class SlipRenderer
{
public:
    static constexpr qreal kUnidadesPorMm = 100;

    // A4 portrait with the page's margins.
    static QPageLayout layoutPagina();

    // Paints with the paper's top-left corner at the painter's origin, at
    // `dpiX` x `dpiY` device dots per inch.
    static void desenhar(
        QPainter& painter, const SlipReport& relatorio, qreal dpiX, qreal dpiY, int pontosImpressora = 0);
    // Paints on an active painter of a printer, PDF writer or preview, whose
    // origin lies at the top-left of the device's paint rectangle.
    static void desenhar(
        QPainter& painter, const SlipReport& relatorio, QPagedPaintDevice& device, int pontosImpressora = 0);
    // The page as one complete print run on `device`; false when the device
    // could not start or finish it.
    static bool imprimir(QPagedPaintDevice& device, const SlipReport& relatorio, int pontosImpressora = 0);
    // The page rasterised at `dpi`, on white.
    static QImage imagem(const SlipReport& relatorio, int dpi);

    // The font an element prints in, sized in painter units (0.01 mm).
    static QFont fonte(const FonteLayout& fonte);
    // An element's box in painter units, from the paper's top-left corner.
    static QRectF caixa(const ElementoLayout& elemento);
};
