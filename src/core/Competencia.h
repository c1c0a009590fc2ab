#pragma once

#include <QDate>
#include <QObject>
#include <QString>

// The period of a slip (competência): reading the typed MMYYYY (or MMYY)
// text with its blanks, the month and date rules with their messages, and
// the printed MM/YYYY form. The period field only shows what these decide;
// the due date and the slip's validation call them directly.
class Competencia
{
    Q_GADGET

public:
    enum class YearDigits { Four, Two };
    Q_ENUM(YearDigits)

    // The messages of the check, in the order the rules run.
    static const QString MensagemInvalida;
    static const QString MensagemAnterior1960;
    static const QString MensagemCompetencia13;
    static const QString MensagemMesInvalido;
    static const QString MensagemPosteriorDataAtual;

    // The numbers of a period: YearMonth is year * 100 + month (with a
    // two-digit year, the year digits followed by the month's).
    struct Valores
    {
        int yearMonth = 0;
        int month = 0;
        int year = 0;
        QString formattedText;
    };

    // Outcome of the check on one value text.
    struct Verificacao
    {
        QString valueText; // blanks filled with zeros, a two-digit year widened
        Valores valores;
        QString errorMessage;
    };

    // The numbers of a value text while it is being typed; zeros and "  /  "
    // when any of them cannot be read.
    static Valores CalcularValores(const QString& valueText, YearDigits digits);
    // The check of a period that was typed in full, on a non-empty value text.
    static Verificacao VerificarCompetencia(
        const QString& valueText, YearDigits digits, bool allow13, const QDate& today);
    // The rules on a read period (four-digit year), in their order: the 09/1960
    // start, then ValidarMes, then the current date. The first failing
    // message, or empty.
    static QString ValidarCompetencia(int month, int year, bool allow13, const QDate& today);
    // Only the month rules: period 13 before 1993, then the month range.
    static QString ValidarMes(int month, int year, bool allow13);

    // The value text laid into MM/YYYY (MM/YY), blanks where it is short.
    static QString formatar(const QString& valueText, YearDigits digits);
};
