#include "components/TMoneyEdit.h"

#include "components/Clipper.h"
#include "platform/Formats.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>

namespace {

Money limite()
{
    qint64 reais = 1;
    for (int i = 0; i < TMoneyEdit::kMaxIntegerDigits; ++i)
        reais *= 10;
    return Money::fromReais(reais);
}

// Every change of the text passes here, typed or pasted. The edit form is
// taken as it is; an amount written otherwise (pasted with thousands
// separators) is rewritten into the edit form; anything else is refused.
class AmountValidator : public QValidator
{
public:
    // showing: set while the field writes its own text, which Qt validates too.
    AmountValidator(const bool* showing, QObject* parent)
        : QValidator(parent)
        , m_showing(showing)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (*m_showing)
            return Acceptable;
        static const QRegularExpression editForm(
            QStringLiteral("^[0-9]{0,%1}(%2[0-9]{0,%3})?$")
                .arg(TMoneyEdit::kMaxIntegerDigits)
                .arg(QRegularExpression::escape(Formats::decimalSeparator()))
                .arg(TMoneyEdit::kMaxDecimals));
        if (editForm.match(input).hasMatch())
            return Acceptable;
        const std::optional<Money> amount = Money::parse(input);
        if (!amount || amount->isNegative() || amount->units() % 100 != 0 || *amount >= limite())
            return Invalid;
        input = TMoneyEdit::textoEdicao(*amount);
        pos = int(input.size());
        return Acceptable;
    }

private:
    const bool* m_showing;
};

} // namespace

TMoneyEdit::TMoneyEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new AmountValidator(&m_showing, this));
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    connect(this, &QLineEdit::textChanged, this, &TMoneyEdit::textoMudou);
}

std::optional<Money> TMoneyEdit::lerValor(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return std::nullopt;
    // A calculator result may carry many decimals: round it as it would show.
    bool arredondaParaCima = false;
    const qsizetype decimal = t.indexOf(Formats::decimalSeparator());
    if (decimal >= 0 && t.size() - decimal - 1 > kMaxDecimals) {
        const QString resto = t.mid(decimal + 1 + kMaxDecimals);
        for (const QChar c : resto) {
            if (!isAsciiDigit(c))
                return std::nullopt;
        }
        arredondaParaCima = resto.at(0) >= QLatin1Char('5');
        t.truncate(decimal + 1 + kMaxDecimals);
    }
    std::optional<Money> amount = Money::parse(t);
    if (!amount || amount->isNegative())
        return std::nullopt;
    if (arredondaParaCima)
        amount = *amount + Money::fromCents(1);
    if (*amount >= limite())
        return std::nullopt;
    return amount;
}

bool TMoneyEdit::grandeDemais(const QString& text)
{
    if (lerValor(text))
        return false;
    const QString milhar = QRegularExpression::escape(QString(Formats::thousandsSeparator()));
    const QString decimal = QRegularExpression::escape(QString(Formats::decimalSeparator()));
    const QRegularExpression numero(
        QStringLiteral("^([0-9]+|[0-9]{1,3}((%1|\\.)[0-9]{3})+)(%2[0-9]+)?(e[+-]?[0-9]+)?$")
            .arg(milhar, decimal));
    const QRegularExpressionMatch m = numero.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    QString inteiro = m.captured(1);
    inteiro.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QString resto = m.captured(4).mid(1);
    bool ok = false;
    const double valor = QLocale::c().toDouble(
        inteiro + QLatin1Char('.') + (resto.isEmpty() ? QStringLiteral("0") : resto) + m.captured(5), &ok);
    // As the field would round it to whole centavos.
    return ok && valor >= double(limite().units()) / Money::kScale - 0.005;
}

QString TMoneyEdit::maiorValor()
{
    return textoExibicao(limite() - Money::fromCents(1));
}

QString TMoneyEdit::textoEdicao(Money value)
{
    if (value.isZero())
        return {};
    return value.format().remove(Formats::thousandsSeparator());
}

QString TMoneyEdit::textoExibicao(Money value)
{
    return value.isZero() ? QString() : value.format();
}

void TMoneyEdit::setValue(Money value)
{
    const bool changed = value != m_value;
    m_value = value;
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

void TMoneyEdit::clear()
{
    setValue(Money());
}

void TMoneyEdit::showValue()
{
    const QString text = m_editing ? textoEdicao(m_value) : textoExibicao(m_value);
    if (text == QLineEdit::text())
        return;
    m_showing = true;
    setText(text);
    m_showing = false;
}

void TMoneyEdit::textoMudou(const QString& text)
{
    if (m_showing)
        return;
    // A lone comma is no amount yet: zero, as an empty field.
    const Money value = text.isEmpty() ? Money() : Money::parse(text).value_or(Money());
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

void TMoneyEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::KeypadModifier)
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma)) {
        // The keypad's decimal key types the decimal comma whatever its cap says.
        const QString comma(Formats::decimalSeparator());
        QKeyEvent asComma(event->type(), Qt::Key_Comma, modifiers & ~Qt::KeypadModifier, comma,
            event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&asComma);
        event->setAccepted(asComma.isAccepted());
        return;
    }
    const QString text = event->text();
    const bool shortcut = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && text.size() == 1 && text.at(0).isPrint()) {
        const QChar c = text.at(0);
        if (!isAsciiDigit(c) && c != Formats::decimalSeparator()) {
            // The minus sign among them: these amounts are never negative.
            emit inputRejected();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TMoneyEdit::focusInEvent(QFocusEvent* event)
{
    // Before the base class, which selects the whole text on a Tab.
    m_editing = true;
    showValue();
    QLineEdit::focusInEvent(event);
}

void TMoneyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The context menu takes the focus for a moment while editing goes on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_editing = false;
    showValue();
}

void TMoneyEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
