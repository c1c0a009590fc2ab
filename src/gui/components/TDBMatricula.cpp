#include "gui/components/TDBMatricula.h"

#include "gui/components/EditKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>

namespace {

const QChar kBlank = QLatin1Char(' ');
const QChar kDigitPosition = QLatin1Char('0');

} // namespace

TDBMatricula::TDBMatricula(QWidget* parent)
    : BoundEdit<QLineEdit>(parent)
    , m_link(new TFieldDataLink(this))
{
    connect(m_link, &TFieldDataLink::dataChange, this, &TDBMatricula::DataChange);
    setInputMask(mascara(m_tpMatricula));
    setAccessibleDescription(descricaoTipo(m_tpMatricula));
}

QString TDBMatricula::mascara(TTipo tipo)
{
    // "0" is a digit position that may stay empty; "; " shows it as a blank.
    switch (tipo) {
    case TTipo::CNPJ:
        return QStringLiteral("00.000.000/0000-00; ");
    case TTipo::CEI:
        return QStringLiteral("00.000.00000/00; ");
    case TTipo::CPF:
        return QStringLiteral("000.000.000-00; ");
    case TTipo::NIT:
        return QStringLiteral("0.000.000.000-0; ");
    case TTipo::DEBCAD:
        return QStringLiteral("00.000.000-0; ");
    case TTipo::MOD11:
        return QStringLiteral("00000000000000000; ");
    case TTipo::COMPROT:
        return QStringLiteral("00000.000000/0000-00; ");
    }
    return {};
}

void TDBMatricula::setTpMatricula(TTipo tipo)
{
    const QString digits = valueText();
    m_tpMatricula = tipo;
    // Qt keeps the shown characters in place when the mask changes, which
    // would mix old separators into the new pattern: lay the digits in again.
    setInputMask(mascara(tipo));
    setValueText(digits);
    // The kind decides the digits: a screen reader says which one is asked.
    setAccessibleDescription(descricaoTipo(tipo));
}

QString TDBMatricula::descricaoTipo(TTipo tipo)
{
    switch (tipo) {
    case TTipo::CNPJ:
        return QStringLiteral("CNPJ, 14 dígitos");
    case TTipo::CEI:
        return QStringLiteral("Matrícula CEI, 12 dígitos");
    case TTipo::CPF:
        return QStringLiteral("CPF, 11 dígitos");
    case TTipo::NIT:
        return QStringLiteral("NIT, PIS ou PASEP, 11 dígitos");
    case TTipo::DEBCAD:
        return QStringLiteral("DEBCAD, 9 dígitos");
    case TTipo::MOD11:
        return QStringLiteral("Referência, 17 dígitos");
    case TTipo::COMPROT:
        return QStringLiteral("Processo COMPROT, 17 dígitos");
    }
    return QString();
}

QString TDBMatricula::valueText() const
{
    // text() squeezes blank positions out; the shown text keeps them in place.
    const QString pattern = inputMask();
    const QString shown = displayText();
    QString value;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == kDigitPosition)
            value += i < shown.size() ? shown.at(i) : kBlank;
    }
    while (value.endsWith(kBlank))
        value.chop(1);
    return value;
}

void TDBMatricula::setValueText(const QString& text)
{
    setText(text);
}

void TDBMatricula::keepCaretWhereTypingWorks()
{
    if (hasSelectedText())
        return;
    const int limit = typingPosition();
    if (cursorPosition() > limit)
        setCursorPosition(limit);
}

int TDBMatricula::typingPosition() const
{
    const QString pattern = inputMask();
    const QString shown = displayText();
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == kDigitPosition && i < shown.size() && shown.at(i) != kBlank)
            next = i + 1;
    }
    while (next < pattern.size() && pattern.at(next) != kDigitPosition)
        ++next;
    return next;
}

void TDBMatricula::DataChange()
{
    const QString value = m_link->fieldText();
    // Putting the table into editing re-reads the row just before a key is
    // typed: an unchanged value must leave the caret where the user put it.
    if (value != valueText())
        setValueText(value);
}

void TDBMatricula::UpdateData()
{
    m_link->write(valueText());
}

void TDBMatricula::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        DataChange();
        selectAll();
        event->accept();
        return;
    }

    bool edits = EditKeys::editsWithoutCharacter(event);
    if (EditKeys::isTypedCharacter(event)) {
        for (const QChar c : event->text()) {
            if (!m_link->acceptsChar(c)) {
                QApplication::beep();
                event->accept();
                return;
            }
        }
        edits = true;
    }
    if (edits && !m_link->mayModify()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBMatricula::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A click past the digits would leave the caret where no digit can go.
    if (event->button() == Qt::LeftButton)
        keepCaretWhereTypingWorks();
}

void TDBMatricula::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection on X11.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()
        && !m_link->mayModify()) {
        event->ignore();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TDBMatricula::focusInEvent(QFocusEvent* event)
{
    m_entered = true;
    QLineEdit::focusInEvent(event);
    // Assigning a value leaves the caret at the end of the pattern, where no
    // digit can go.
    keepCaretWhereTypingWorks();
}

void TDBMatricula::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a popup taking the focus does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!m_entered)
        return;
    m_entered = false;
    checkOnExit();
    emit exited();
}

void TDBMatricula::checkOnExit()
{
    m_mensagem.clear();
    // One checker per exit, owned by the field and gone when the check ends.
    const std::unique_ptr<TCritMatricula> crit(new TCritMatricula(this));
    const QString value = valueText();
    if (value.isEmpty() || crit->Valida(m_tpMatricula, value)) {
        UpdateData();
        return;
    }
    m_mensagem = crit->Mensagem();
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}
