#include "components/TCompetenciaEdit.h"

#include "components/Clipper.h"
#include "platform/Clock.h"

#include <QFocusEvent>
#include <QMouseEvent>

const QString TCompetenciaEdit::MensagemInvalida = QStringLiteral("Competência inválida.");
const QString TCompetenciaEdit::MensagemAnterior1960
    = QStringLiteral("Competência deve ser posterior a 08/1960.");
const QString TCompetenciaEdit::MensagemCompetencia13
    = QStringLiteral("Para competência 13,\ro ano deve ser posterior a 1992.");
const QString TCompetenciaEdit::MensagemMesInvalido = QStringLiteral("Mes inválido.");
const QString TCompetenciaEdit::MensagemPosteriorDataAtual
    = QStringLiteral("Competência posterior a data atual.");

namespace {
const QChar kBlank = QLatin1Char(' ');

// Leading blanks are skipped; the rest must be decimal digits, at least one.
bool lerNumero(QStringView text, int& value)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == kBlank)
        ++pos;
    // Nine digits always fit; the field never holds more than six.
    if (pos == text.size() || text.size() - pos > 9)
        return false;
    int result = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        result = result * 10 + (c.unicode() - '0');
    }
    value = result;
    return true;
}

int larguraAno(TCompetenciaEdit::TYearDigitsOptions digits)
{
    return digits == TCompetenciaEdit::TYearDigitsOptions::Four ? 4 : 2;
}

// The characters of a value text in the printed MM/YYYY (MM/YY) form,
// blanks where the text is short.
QString dispor(const QString& valueText, TCompetenciaEdit::TYearDigitsOptions digits)
{
    const int ano = larguraAno(digits);
    return valueText.left(2).leftJustified(2, kBlank) + QLatin1Char('/')
        + valueText.mid(2, ano).leftJustified(ano, kBlank);
}

// The year characters followed by the month characters.
QString anoMes(const QString& valueText, TCompetenciaEdit::TYearDigitsOptions digits)
{
    return valueText.mid(2, larguraAno(digits)) + valueText.left(2);
}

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
    const Verificacao v = VerificarCompetencia(texto, m_yearDigits, m_allow13, Clock::today());
    if (v.valueText != texto)
        setValueText(v.valueText);
    m_valores = v.valores;
    m_errorMessage = v.errorMessage;
}

QString TCompetenciaEdit::mascara(TYearDigitsOptions digits)
{
    return digits == TYearDigitsOptions::Four ? QStringLiteral("00/0000; ") : QStringLiteral("00/00; ");
}

TCompetenciaEdit::Valores TCompetenciaEdit::CalcularValores(
    const QString& valueText, TYearDigitsOptions digits)
{
    Valores zerados;
    zerados.formattedText = QStringLiteral("  /  ");
    if (valueText.isEmpty())
        return zerados;

    Valores v;
    const QString ano = valueText.mid(2, larguraAno(digits));
    if (!lerNumero(anoMes(valueText, digits), v.yearMonth) || !lerNumero(valueText.left(2), v.month)
        || !lerNumero(ano, v.year))
        return zerados;
    v.formattedText = dispor(valueText, digits);
    return v;
}

TCompetenciaEdit::Verificacao TCompetenciaEdit::VerificarCompetencia(
    const QString& valueText, TYearDigitsOptions digits, bool allow13, const QDate& today)
{
    Verificacao r;
    QString texto = valueText;
    texto.replace(kBlank, QLatin1Char('0'));

    int mes = 0;
    // Only digits reach here from the field; anything else is no period.
    bool legivel = lerNumero(texto.left(2), mes);
    int ano = 0;
    if (digits == TYearDigitsOptions::Four && texto.size() == 6) {
        legivel = lerNumero(texto.mid(2, 4), ano) && legivel;
    } else if (texto.size() == 4) {
        int aa = 0;
        if (legivel && lerNumero(texto.mid(2, 2), aa)) {
            ano = aa > 50 ? 1900 + aa : 2000 + aa;
            if (digits == TYearDigitsOptions::Four)
                texto = texto.left(2) + QString::number(ano);
        } else {
            legivel = false;
        }
    } else {
        r.errorMessage = MensagemInvalida;
    }
    if (!legivel) {
        r.errorMessage = MensagemInvalida;
        ano = 0;
    }

    r.valueText = texto;
    if (!lerNumero(anoMes(texto, digits), r.valores.yearMonth))
        r.valores.yearMonth = 0;
    r.valores.formattedText = dispor(texto, digits);
    r.valores.month = mes;
    r.valores.year = ano;

    if (r.errorMessage.isEmpty())
        r.errorMessage = ValidarCompetencia(mes, ano, allow13, today);
    return r;
}

QString TCompetenciaEdit::ValidarCompetencia(int month, int year, bool allow13, const QDate& today)
{
    if (year < 1960 || (year == 1960 && month < 9))
        return MensagemAnterior1960;
    const QString mensagemMes = ValidarMes(month, year, allow13);
    if (!mensagemMes.isEmpty())
        return mensagemMes;
    const int anoAtual = today.year();
    const int mesAtual = today.month();
    if (year > anoAtual || (year == anoAtual && month > mesAtual)) {
        // The thirteenth period may be paid once December has come.
        const bool decimoTerceiroEmDezembro = allow13 && mesAtual == 12 && year == anoAtual && month == 13;
        if (!decimoTerceiroEmDezembro)
            return MensagemPosteriorDataAtual;
    }
    return {};
}

QString TCompetenciaEdit::ValidarMes(int month, int year, bool allow13)
{
    if (allow13 && month == 13 && year <= 1992)
        return MensagemCompetencia13;
    if (month < 1 || month > (allow13 ? 13 : 12))
        return MensagemMesInvalido;
    return {};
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
    m_valores = CalcularValores(valueText(), m_yearDigits);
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
