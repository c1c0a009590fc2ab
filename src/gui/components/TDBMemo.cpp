#include "gui/components/TDBMemo.h"

#include "gui/components/EditKeys.h"
#include "gui/components/TFieldDataLink.h"
#include "guia/RegrasCampos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocumentFragment>

#include <limits>

namespace {
const QString kLineBreak = QStringLiteral("\n");

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isFocusMove(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}
} // namespace

TDBMemo::TDBMemo(QWidget* parent)
    : BoundEdit<QPlainTextEdit>(parent)
    , m_link(new TFieldDataLink(this))
{
    setTabChangesFocus(true);
    connect(m_link, &TFieldDataLink::dataChange, this, &TDBMemo::DataChange);
    connect(m_link, &TFieldDataLink::updateRecord, this, &TDBMemo::UpdateData);
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::userChanged);
}

DataSource* TDBMemo::dataSource() const
{
    return m_link->dataSource();
}

void TDBMemo::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
}

QString TDBMemo::dataField() const
{
    return m_link->dataField();
}

void TDBMemo::setDataField(const QString& field)
{
    m_link->setDataField(field);
}

QString TDBMemo::storedText() const
{
    return TextoContribuinte::paraArmazenar(toPlainText());
}

int TDBMemo::room() const
{
    if (m_maxLength <= 0)
        return std::numeric_limits<int>::max();
    const QString selected = textCursor().selection().toPlainText();
    return m_maxLength - TextoContribuinte::tamanhoArmazenado(toPlainText())
        + TextoContribuinte::tamanhoArmazenado(selected);
}

void TDBMemo::DataChange()
{
    const QString text = TextoContribuinte::paraEditor(m_link->fieldText());
    if (text == toPlainText())
        return;
    m_loading = true;
    setPlainText(text);
    m_loading = false;
}

void TDBMemo::UpdateData()
{
    const QString stored = storedText();
    if (m_link->isEditing() && stored != m_link->fieldText())
        m_link->write(stored);
}

void TDBMemo::userChanged()
{
    if (!m_loading)
        UpdateData();
}

void TDBMemo::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    QString typed;
    if (isEnter(event) && !shortcut)
        typed = kLineBreak;
    else if (EditKeys::isTypedCharacter(event))
        typed = event->text();

    if (!typed.isEmpty()) {
        bool refused = TextoContribuinte::tamanhoArmazenado(typed) > room();
        for (const QChar c : TextoContribuinte::paraArmazenar(typed))
            refused = refused || !m_link->acceptsChar(c);
        if (refused) {
            QApplication::beep();
            event->accept();
            return;
        }
        if (!m_link->mayModify()) {
            event->accept();
            return;
        }
        if (typed == kLineBreak) {
            // Shift+Enter would make a line separator that is no line break in the field.
            insertPlainText(kLineBreak);
            event->accept();
            return;
        }
    } else if (EditKeys::editsWithoutCharacter(event) && !event->matches(QKeySequence::Paste)
        && !m_link->mayModify()) {
        // A paste is judged by insertFromMimeData.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TDBMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void TDBMemo::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const QString offered = TextoContribuinte::paraEditor(source->text());
    QString taken;
    int left = room();
    bool dropped = false;
    for (const QChar c : offered) {
        const int length = c == QLatin1Char('\n') ? 2 : 1;
        const bool accepted = c == QLatin1Char('\n')
            ? m_link->acceptsChar(QLatin1Char('\r')) && m_link->acceptsChar(c)
            : m_link->acceptsChar(c) && (c.isPrint() || c == QLatin1Char('\t'));
        if (!accepted) {
            dropped = true;
            continue;
        }
        if (length > left) {
            // What does not fit is cut off, not picked over.
            dropped = true;
            break;
        }
        taken += c;
        left -= length;
    }
    if (dropped)
        QApplication::beep();
    if (taken.isEmpty() || !m_link->mayModify())
        return;
    insertPlainText(taken);
}

void TDBMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (isFocusMove(event))
        emit entered();
}

void TDBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (isFocusMove(event))
        emit exited();
}
