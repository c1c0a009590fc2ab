#include "gui/register/GridHeaderView.h"

#include "gui/register/RegisterGridStyle.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

const QString GridHeaderView::columnMimeType = QStringLiteral("application/x-gps-grid-column");

GridHeaderView::GridHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setFont(RegisterGridStyle::font(8, true));
}

QSize GridHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(fontMetrics().height() + 8);
    return size;
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, RegisterGridStyle::header);
    painter->setPen(RegisterGridStyle::gridLine);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(4, 0, -4, 0);
    if (sortIndicatorSection() == logicalIndex) {
        // Up for ascending, down for descending.
        const QPointF centre(rect.right() - 8, rect.center().y() + 0.5);
        const QPainterPath arrow = RegisterGridStyle::triangle(
            centre, 7, sortIndicatorOrder() == Qt::AscendingOrder ? Qt::UpArrow : Qt::DownArrow);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, Qt::black);
        textRect.setRight(textRect.right() - 12);
    }
    painter->setPen(Qt::black);
    painter->setFont(font());
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

void GridHeaderView::mousePressEvent(QMouseEvent* event)
{
    m_pressedSection = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    m_pressPos = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedSection >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength()
            >= QApplication::startDragDistance()) {
        const int section = m_pressedSection;
        m_pressedSection = -1;
        dragSection(section);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    if (m_pressedSection >= 0 && section == m_pressedSection && (event->modifiers() & Qt::ControlModifier)) {
        m_pressedSection = -1;
        // Released outside every section: the base class forgets the press
        // without counting a click.
        QMouseEvent outside(event->type(), QPointF(-1, -1), event->globalPosition(), event->button(),
            event->buttons(), Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&outside);
        setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    m_pressedSection = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeaderView::dragSection(int section)
{
    auto* mime = new QMimeData;
    mime->setData(columnMimeType, QByteArray::number(section));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect rect(sectionViewportPosition(section), 0, sectionSize(section), height());
    drag->setPixmap(viewport()->grab(rect));
    drag->setHotSpot(m_pressPos - rect.topLeft());
    drag->exec(Qt::MoveAction);
    // The release went to the drag: let the base class forget the press.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&outside);
}

void GridHeaderView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void GridHeaderView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(columnMimeType) && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeaderView::dropEvent(QDropEvent* event)
{
    bool ok = false;
    const int column = event->mimeData()->data(columnMimeType).toInt(&ok);
    if (!ok || event->source() == this) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit ungroupRequested(column);
}
