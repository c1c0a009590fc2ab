#include "gui/components/TEnterAsTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Sent as if typed: the window's key preview and the control see an ordinary Tab.
void pressTab(QWidget* control, Qt::KeyboardModifiers modifiers)
{
    const bool backwards = modifiers & Qt::ShiftModifier;
    QKeyEvent tab(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
    QCoreApplication::sendEvent(control, &tab);
}

} // namespace

TEnterAsTab::TEnterAsTab(QObject* parent)
    : QObject(parent)
    , m_excludeComponents(defaultExcludeComponents())
{
}

TEnterAsTab::~TEnterAsTab()
{
    if (m_active && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

QStringList TEnterAsTab::defaultExcludeComponents()
{
    return {
        QStringLiteral("QPushButton"),
        QStringLiteral("QPlainTextEdit"),
        QStringLiteral("QTextEdit"),
    };
}

bool TEnterAsTab::isExcluded(const QObject* control) const
{
    for (const QMetaObject* meta = control->metaObject(); meta; meta = meta->superClass()) {
        const QLatin1String className(meta->className());
        for (const QString& excluded : m_excludeComponents) {
            if (className.compare(excluded, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void TEnterAsTab::Activate()
{
    if (m_active || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_active = true;
}

bool TEnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton) {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the first delivery, to the focused control: an ignored key
        // travels on to the parents through this filter again.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched->isWidgetType()
            && watched == QApplication::focusWidget())
            enterPressed(static_cast<QWidget*>(watched), key->modifiers());
        break;
    }
    default:
        break;
    }
    return false;
}

void TEnterAsTab::enterPressed(QWidget* control, Qt::KeyboardModifiers modifiers)
{
    if (isExcluded(control))
        return;
    const bool keypad = modifiers & Qt::KeypadModifier;
    if ((keypad ? m_keypadEnterType : m_keyboardEnterType) != kyTab)
        return;

    // The Enter goes on to the control and the key preview first; the Tab
    // follows through the queue. When handling the Enter already moved the
    // focus (another page, a message box), a Tab on top would skip a field
    // or change a box's default answer, so it is dropped.
    const QPointer<QWidget> from(control);
    const Qt::KeyboardModifiers tabModifiers = modifiers & ~Qt::KeypadModifier;
    QMetaObject::invokeMethod(
        this,
        [from, tabModifiers] {
            if (from && QApplication::focusWidget() == from)
                pressTab(from, tabModifiers);
        },
        Qt::QueuedConnection);
}
