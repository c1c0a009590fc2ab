#include "gui/shell/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    // The same press on its way up to the parents.
    if (m_delivering.contains(event))
        return false;

    m_delivering.append(event);
    emit keyPressed(static_cast<QKeyEvent*>(event));
    // Qt's own delivery (the control, then its parents while they ignore
    // it) runs here, while the event is alive and known.
    QCoreApplication::sendEvent(widget, event);
    m_delivering.removeOne(event);
    // Delivered in full: the outer delivery must not climb the parents again.
    event->accept();
    return true;
}
