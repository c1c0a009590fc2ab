#pragma once

#include "components/Money.h"

#include <QLineEdit>

#include <optional>

// An amount field: right-aligned, showing its amount with the money pattern
// (thousands separators, two decimals) and a zero amount as an empty field.
// While it has the focus it shows the amount without thousands separators
// and takes digits and one decimal comma (the keypad's point types the
// comma); any other character is refused with a beep. Amounts are never
// negative here: the minus key is refused and a pasted negative amount is
// not taken.
class TMoneyEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Whole digits an amount may have; far beyond any slip, far below overflow.
    static constexpr int kMaxIntegerDigits = 12;
    static constexpr int kMaxDecimals = 2;

    explicit TMoneyEdit(QWidget* parent = nullptr);

    // The amount as typed so far, zero when the field is empty.
    Money value() const { return m_value; }
    void setValue(Money value);
    // Empties the field: the amount becomes zero.
    void clear();

    // An amount as a user may hand it to this field: the edit form, the shown
    // form with thousands separators, or a longer calculator result, rounded
    // to whole centavos as the field shows it. Nothing for text that is not
    // an amount and for a negative amount.
    static std::optional<Money> lerValor(const QString& text);
    // A number in one of those forms (or with an exponent, as the calculator
    // writes large results) that is too large for the field: the user is
    // told, while other text is dropped unseen.
    static bool grandeDemais(const QString& text);
    // The largest amount the field holds, with the money pattern.
    static QString maiorValor();
    // The text while the field has the focus: no thousands separators, two
    // decimals, empty for zero.
    static QString textoEdicao(Money value);
    // The text while the field does not have the focus: the money pattern,
    // empty for zero.
    static QString textoExibicao(Money value);

signals:
    void valueChanged(Money value);
    // A left click in the field (after the press has given it the focus).
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showValue();
    void textoMudou(const QString& text);

    Money m_value;
    // Showing the edit form (between entering and leaving).
    bool m_editing = false;
    // The text is being set to show the amount, not typed.
    bool m_showing = false;
};
