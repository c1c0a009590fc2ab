#include "gui/components/TCompetenciaEdit.h"

#include "core/Clipper.h"
#include "core/Clock.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace {
const QChar kBlank = QLatin1Char(' ');

// The pattern without its blank-character suffix: "00/0000".
QString padrao(TCompetenciaEdit::TYearDigitsOptions digits)
{
    return TCompetenciaEdit::mascara(digits).section(QLatin1Char(';'), 0, 0);
}

bool posicaoDeDigito(const QString& pattern, int i)
{
    return pattern.at(i) == QLatin1Char('0');
}
} // namespace

TCompetenciaEdit::TCompetenciaEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(mascara(m_yearDigits));
    // Until the first change, as the field starts out.
    m_valores.formattedText = QStringLiteral("  /    ");
    connect(this, &QLineEdit::textChanged, this, &TCompetenciaEdit::recalcular);
}

void TCompetenciaEdit::setYearDigits(TYearDigitsOptions digits)
{
    const QString texto = valueText();
    m_yearDigits = digits;
    setInputMask(mascara(digits));
    // The digits typed so far stay, laid into the new pattern from the left.
    // An empty field keeps its values as they are.
    if (!texto.isEmpty()) {
        setValueText(texto);
        recalcular();
    }
}

QString TCompetenciaEdit::valueText() const
{
    // text() squeezes blank positions out; the shown text keeps them in place.
    const QString pattern = padrao(m_yearDigits);
    const QString shown = displayText();
    QString value;
    for (int i = 0; i < pattern.size(); ++i) {
        if (posicaoDeDigito(pattern, i))
            value += i < shown.size() ? shown.at(i) : kBlank;
    }
    return RTrim(value);
}

void TCompetenciaEdit::setValueText(const QString& text)
{
    setText(text);
}

void TCompetenciaEdit::ValidatePeriod()
{
    m_errorMessage.clear();
    const QString texto = valueText();
    if (texto.isEmpty())
        return;
    const Competencia::Verificacao v
        = Competencia::VerificarCompetencia(texto, m_yearDigits, m_allow13, Clock::today());
    if (v.valueText != texto)
        setValueText(v.valueText);
    m_valores = v.valores;
    m_errorMessage = v.errorMessage;
}

QString TCompetenciaEdit::mascara(TYearDigitsOptions digits)
{
    return digits == TYearDigitsOptions::Four ? QStringLiteral("00/0000; ") : QStringLiteral("00/00; ");
}

void TCompetenciaEdit::focusOutEvent(QFocusEvent* event)
{
    // Another window or a popup taking the focus does not leave the field.
    const bool sai
        = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (sai) {
        ValidatePeriod();
        m_hasError = !m_errorMessage.isEmpty();
    }
    QLineEdit::focusOutEvent(event);
    if (sai)
        emit exited();
}

void TCompetenciaEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A click past the digits would leave the caret where no digit can go.
    if (event->button() == Qt::LeftButton && !hasSelectedText()) {
        const int limite = posicaoDigitavel();
        if (cursorPosition() > limite)
            setCursorPosition(limite);
    }
}

void TCompetenciaEdit::recalcular()
{
    m_valores = Competencia::CalcularValores(valueText(), m_yearDigits);
}

int TCompetenciaEdit::posicaoDigitavel() const
{
    const QString pattern = padrao(m_yearDigits);
    const QString shown = displayText();
    int proxima = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (posicaoDeDigito(pattern, i) && i < shown.size() && shown.at(i) != kBlank)
            proxima = i + 1;
    }
    while (proxima < pattern.size() && !posicaoDeDigito(pattern, proxima))
        ++proxima;
    return proxima;
}
