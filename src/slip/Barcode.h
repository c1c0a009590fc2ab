#pragma once

#include "guia/CodigoBarras.h"

#include <QImage>
#include <QString>
#include <QVector>

// The Interleaved 2 of 5 bars of the collection barcode, whose number
// guia/CodigoBarras.h builds.

// Size of the drawn bars: 44 digits at 2 and 4 pixels fill exactly this width.
constexpr int kLarguraCodigoBarras = 632;
constexpr int kAlturaCodigoBarras = 70;
// Widths of the narrow and wide elements in pixels.
constexpr int kModuloEstreito = 2;
constexpr int kModuloLargo = 4;

// The Interleaved 2 of 5 symbol as element widths in pixels (kModuloEstreito
// or kModuloLargo), alternating bar and space and starting with a bar: start
// pattern, the digit pairs, stop pattern. Empty unless the number is a
// non-empty, even count of decimal digits.
QVector<int> ElementosCodigoBarras(const QString& numero);

// The bars of a 44-digit number: kLarguraCodigoBarras x kAlturaCodigoBarras,
// one bit per pixel (index 0 black, index 1 white), the symbol from edge to
// edge without quiet zone. A null image for any other text.
QImage DesenharCodigoBarras(const QString& numero);
