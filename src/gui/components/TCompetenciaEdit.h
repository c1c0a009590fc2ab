#pragma once

#include "core/Competencia.h"

#include <QLineEdit>
#include <QString>

// The period (competência) field: month and year typed into a fixed MM/YYYY
// (or MM/YY) pattern. The numbers follow the text on every change; leaving the
// field checks the period (by Competencia's rules) and leaves the reason in
// ErrorMessage, without showing anything. The owner reacts in its handler of
// exited().
class TCompetenciaEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Competencia::YearDigits YearDigits READ YearDigits WRITE setYearDigits)
    Q_PROPERTY(bool Allow13 READ Allow13 WRITE setAllow13)

public:
    using TYearDigitsOptions = Competencia::YearDigits;

    explicit TCompetenciaEdit(QWidget* parent = nullptr);

    TYearDigitsOptions YearDigits() const { return m_yearDigits; }
    void setYearDigits(TYearDigitsOptions digits);
    bool Allow13() const { return m_allow13; }
    void setAllow13(bool allow) { m_allow13 = allow; }

    int YearMonth() const { return m_valores.yearMonth; }
    int Month() const { return m_valores.month; }
    int Year() const { return m_valores.year; }
    QString FormattedText() const { return m_valores.formattedText; }
    QString ErrorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& message) { m_errorMessage = message; }
    bool HasError() const { return m_hasError; }

    // The digits of the pattern without the slash: "032005"; a blank stands for
    // an empty position before a filled one, empty positions at the end are dropped.
    QString valueText() const;
    // Fills the digit positions from the left.
    void setValueText(const QString& text);

    // The exit check. Runs by itself when the field loses the focus.
    void ValidatePeriod();

    // The mask the field uses for a year width, in QLineEdit notation.
    static QString mascara(TYearDigitsOptions digits);

signals:
    // The field was left and its check has run; ErrorMessage holds the result.
    void exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void recalcular();
    // Where typing continues: the digit position after the last filled one.
    int posicaoDigitavel() const;

    TYearDigitsOptions m_yearDigits = TYearDigitsOptions::Four;
    bool m_allow13 = false;
    Competencia::Valores m_valores;
    QString m_errorMessage;
    bool m_hasError = false;
};
