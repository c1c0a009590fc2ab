#pragma once

#include <QDate>
#include <QLineEdit>
#include <QString>

// The period (competência) field: month and year typed into a fixed MM/YYYY
// (or MM/YY) pattern. The numbers follow the text on every change; leaving the
// field checks the period and leaves the reason in ErrorMessage, without
// showing anything. The owner reacts in its handler of exited().
class TCompetenciaEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(TYearDigitsOptions YearDigits READ YearDigits WRITE setYearDigits)
    Q_PROPERTY(bool Allow13 READ Allow13 WRITE setAllow13)

public:
    enum class TYearDigitsOptions { Four, Two };
    Q_ENUM(TYearDigitsOptions)

    // The messages of the exit check, in the order the rules run.
    static const QString MensagemInvalida;
    static const QString MensagemAnterior1960;
    static const QString MensagemCompetencia13;
    static const QString MensagemMesInvalido;
    static const QString MensagemPosteriorDataAtual;

    // What the owner reads of a period.
    struct Valores
    {
        int yearMonth = 0;
        int month = 0;
        int year = 0;
        QString formattedText;
    };

    // Outcome of the exit check on one value text.
    struct Verificacao
    {
        QString valueText; // blanks filled with zeros, a two-digit year widened
        Valores valores;
        QString errorMessage;
    };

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
    // The numbers of a value text while it is being typed; zeros and "  /  "
    // when any of them cannot be read.
    static Valores CalcularValores(const QString& valueText, TYearDigitsOptions digits);
    // The exit check on a non-empty value text.
    static Verificacao VerificarCompetencia(
        const QString& valueText, TYearDigitsOptions digits, bool allow13, const QDate& today);
    // The rules on a read period (four-digit year), in their order: the 09/1960
    // start, then ValidarMes, then the current date. The first failing
    // message, or empty.
    static QString ValidarCompetencia(int month, int year, bool allow13, const QDate& today);
    // Only the month rules: period 13 before 1993, then the month range.
    static QString ValidarMes(int month, int year, bool allow13);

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
    Valores m_valores;
    QString m_errorMessage;
    bool m_hasError = false;
};
