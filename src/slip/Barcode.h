#pragma once

#include "components/Money.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The collection barcode of the slip: its 44-digit number, the digitable line
// printed above the bars, and the Interleaved 2 of 5 bars themselves.

// Size of the drawn bars: 44 digits at 2 and 4 pixels fill exactly this width.
constexpr int kLarguraCodigoBarras = 632;
constexpr int kAlturaCodigoBarras = 70;
// Widths of the narrow and wide elements in pixels.
constexpr int kModuloEstreito = 2;
constexpr int kModuloLargo = 4;
// The largest total whose centavos fit the eleven value positions.
constexpr Money kMaiorTotalCodigoBarras = Money::fromCents(99999999999);

// True when the slip carries a barcode: the total is positive and is all INSS
// (no value for other entities, no fine and interest). Compared exactly.
bool GuiaComCodigoBarras(Money inss, Money outrasEntidades, Money atmMultaJuros);

// True when MontarCodigoBarras accepts this total: positive and at most
// eleven digits in centavos (up to kMaiorTotalCodigoBarras).
bool CodigoBarrasCabe(Money total);

// The amount in centavos as printed digits: 1.234,56 gives "123456", 0,50
// gives "050". Both separators are dropped whatever the system uses.
QString ValorSemPontuacao(Money amount);

// The modulo-11 check digit (weights 2 to 9 from the right; remainders 0 and
// 1 give "0"). An empty text gives "0"; a text holding anything but decimal
// digits gives an empty string.
QString DigitoModulo11(const QString& digits);

// The 44-digit barcode number: "858", general check digit, total in
// centavos (11), "0270", payment code (4), identifier (14), period YYYYMM,
// "7". Nothing when any part would not fit its positions exactly: a total
// that is not positive or needs more than eleven digits, a payment code or
// identifier that is empty, too long or not all decimal digits, a period that
// is not six digits.
std::optional<QString> MontarCodigoBarras(
    Money total, const QString& codigoPagamento, const QString& identificador, int periodo);

// The four printed blocks of the digitable line, eleven digits, "-" and their
// check digit each ("85800000012-7"). Empty unless the number is 44 digits.
QStringList MontarLinhaDigitavel(const QString& numero);

// The Interleaved 2 of 5 symbol as element widths in pixels (kModuloEstreito
// or kModuloLargo), alternating bar and space and starting with a bar: start
// pattern, the digit pairs, stop pattern. Empty unless the number is a
// non-empty, even count of decimal digits.
QVector<int> ElementosCodigoBarras(const QString& numero);

// The bars of a 44-digit number: kLarguraCodigoBarras x kAlturaCodigoBarras,
// one bit per pixel (index 0 black, index 1 white), the symbol from edge to
// edge without quiet zone. A null image for any other text.
QImage DesenharCodigoBarras(const QString& numero);
