#include "gui/components/TMoneyEdit.h"

#include "core/Clipper.h"
#include "core/Formats.h"
#include "guia/RegrasCampos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace {

// Every change of the text passes here, typed or pasted: the rules decide
// what the field takes and rewrite a pasted amount into the edit form.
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
        const std::optional<QString> editavel = Valor::textoEditavel(input);
        if (!editavel)
            return Invalid;
        if (*editavel != input) {
            input = *editavel;
            pos = int(input.size());
        }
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
    const QString text = m_editing ? Valor::textoEdicao(m_value) : Valor::textoExibicao(m_value);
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
    const Money value = Valor::valorEmEdicao(text);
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
