#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

// The collection barcode's number: the 44 digits the bank reads and the
// digitable line printed above the bars. The bars themselves are drawn by
// the slip (slip/Barcode.h).

// Positions of the total, in centavos.
constexpr int kDigitosValorCodigoBarras = 11;
// The largest total whose centavos fit them, R$ 999.999.999,99: the largest
// amount the program takes anywhere (a field, a transfer from the
// calculator, a slip's total), so that every slip it accepts can be paid.
constexpr Money kMaiorTotalCodigoBarras = Money::fromCents(99999999999);
// Digits of the number.
constexpr int kDigitosCodigoBarras = 44;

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
