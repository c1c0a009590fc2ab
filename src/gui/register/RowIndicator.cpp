#include "gui/register/RowIndicator.h"

#include "cadastro/GroupingProxyModel.h"
#include "gui/register/RegisterGridStyle.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

RowIndicator::RowIndicator(QTreeView* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_viewport(view->viewport())
{
    setFont(RegisterGridStyle::font(10, true));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Whatever moves the rows repaints the viewport: follow it.
    view->viewport()->installEventFilter(this);
}

QSize RowIndicator::sizeHint() const
{
    return QSize(14, 40);
}

bool RowIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && (event->type() == QEvent::Paint || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

void RowIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), RegisterGridStyle::indicator);
    if (!m_view)
        return;
    const int top = m_view->header()->isVisible() ? m_view->header()->height() : 0;
    painter.setPen(RegisterGridStyle::gridLine);
    painter.drawLine(width() - 1, 0, width() - 1, height());
    painter.drawLine(0, top - 1, width() - 1, top - 1);

    const int viewportTop = m_view->viewport()->mapTo(m_view, QPoint(0, 0)).y();
    const QModelIndex current = m_view->currentIndex();
    for (QModelIndex index = m_view->indexAt(QPoint(1, 1)); index.isValid();
         index = m_view->indexBelow(index)) {
        const QRect row = m_view->visualRect(index);
        if (row.top() > m_view->viewport()->height())
            break;
        const int y = viewportTop + row.top();
        painter.setPen(RegisterGridStyle::gridLine);
        painter.drawLine(0, y + row.height() - 1, width() - 2, y + row.height() - 1);
        const bool group = index.data(GroupingProxyModel::IsGroupRole).toBool();
        if (current.isValid() && index.row() == current.row() && index.parent() == current.parent()
            && !group) {
            const qreal cy = y + row.height() / 2.0;
            const QPainterPath arrow = RegisterGridStyle::triangle(QPointF(6, cy), 8, Qt::RightArrow);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(arrow, Qt::black);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}
