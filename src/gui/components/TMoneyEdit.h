#pragma once

#include "core/Money.h"

#include <QLineEdit>

#include <optional>

// An amount field: right-aligned, showing its amount with the money pattern
// (thousands separators, two decimals) and a zero amount as an empty field,
// as the rules of guia/RegrasCampos.h write and read it.
// While it has the focus it shows the amount without thousands separators
// and takes digits and one decimal comma (the keypad's point types the
// comma); any other character is refused with a beep. Amounts are never
// negative here: the minus key is refused and a pasted negative amount is
// not taken.
class TMoneyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TMoneyEdit(QWidget* parent = nullptr);

    // The amount as typed so far, zero when the field is empty.
    Money value() const { return m_value; }
    void setValue(Money value);
    // Empties the field: the amount becomes zero.
    void clear();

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
