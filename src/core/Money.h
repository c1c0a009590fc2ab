#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// An exact amount with four decimal places (ten-thousandths of a real).
// Sums and comparisons are exact, which the barcode condition depends on.
class Money
{
public:
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static constexpr Money fromReais(qint64 reais) { return Money(reais * kScale); }

    // Reads "1.234,56", "1234,5", "-0,5": the Brazilian form, whatever the
    // machine's locale. Anything else, more than four
    // decimals, or a value out of range gives nothing.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    // Rounded half away from zero to whole centavos.
    qint64 roundedCents() const;

    // The pattern ",0.00;-,0.00" in the Brazilian form: "." between
    // thousands, "," before the two decimals, leading minus.
    QString format() const;
    // Shortest form without thousands separator: 1234,5; 0; -2,25.
    QString formatPlain() const;

    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_units + b.m_units); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_units - b.m_units); }
    friend constexpr bool operator==(Money a, Money b) { return a.m_units == b.m_units; }
    friend constexpr bool operator!=(Money a, Money b) { return a.m_units != b.m_units; }
    friend constexpr bool operator<(Money a, Money b) { return a.m_units < b.m_units; }
    friend constexpr bool operator>(Money a, Money b) { return a.m_units > b.m_units; }
    friend constexpr bool operator<=(Money a, Money b) { return a.m_units <= b.m_units; }
    friend constexpr bool operator>=(Money a, Money b) { return a.m_units >= b.m_units; }

private:
    constexpr explicit Money(qint64 units)
        : m_units(units)
    {
    }
    qint64 m_units = 0;
};
