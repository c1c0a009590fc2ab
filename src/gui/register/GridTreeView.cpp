#include "gui/register/GridTreeView.h"

#include "cadastro/GroupingProxyModel.h"
#include "gui/register/GridItemDelegate.h"
#include "gui/register/RegisterGridStyle.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>

namespace {
// The row indicator marks the focused row; the style's focus frame would
// only tint the row's colours.
class NoFocusFrameStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};
} // namespace

GridTreeView::GridTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(false);
    setExpandsOnDoubleClick(false);
    setItemsExpandable(true);
    // Group rows draw their own arrow, so top-level rows need no indentation.
    setRootIsDecorated(false);
    setIndentation(16);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new GridItemDelegate(this));
    auto* style = new NoFocusFrameStyle;
    style->setParent(this);
    setStyle(style);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, RegisterGridStyle::emptyArea);
    setPalette(pal);
}

void GridTreeView::setColumnProportions(const QList<int>& widths)
{
    m_proportions = widths;
    applyColumnWidths();
}

QList<int> GridTreeView::proportionalWidths(const QList<int>& design, int width)
{
    qint64 total = 0;
    for (const int w : design)
        total += w;
    QList<int> result;
    if (total <= 0)
        return result;
    // Rounding the running edges, not each width, makes them add up exactly.
    qint64 running = 0;
    int previousEdge = 0;
    for (const int w : design) {
        running += w;
        const int edge = int((running * width + total / 2) / total);
        result.append(edge - previousEdge);
        previousEdge = edge;
    }
    return result;
}

void GridTreeView::applyColumnWidths()
{
    if (!model() || m_proportions.size() != model()->columnCount())
        return;
    const QList<int> widths = proportionalWidths(m_proportions, viewport()->width());
    for (int i = 0; i < widths.size(); ++i)
        header()->resizeSection(i, widths.at(i));
}

bool GridTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return QTreeView::viewportEvent(event);
}

bool GridTreeView::isGroup(const QModelIndex& index) const
{
    return index.isValid() && index.data(GroupingProxyModel::IsGroupRole).toBool();
}

void GridTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex&) const
{
    // The indentation of nested rows carries the colour of the groups around them.
    painter->fillRect(rect, RegisterGridStyle::groupRow);
}

QRect GridTreeView::arrowRect(const QModelIndex& index) const
{
    const QRect row = visualRect(index);
    return QRect(row.left(), row.top(), GridItemDelegate::arrowWidth, row.height());
}

void GridTreeView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isGroup(index)
        && arrowRect(index.siblingAtColumn(0)).contains(event->position().toPoint())) {
        setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
    }
    QTreeView::mousePressEvent(event);
}

void GridTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        if (isGroup(current))
            setExpanded(current.siblingAtColumn(0), !isExpanded(current.siblingAtColumn(0)));
        else
            emit enterPressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void GridTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (isGroup(index)) {
        setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
        event->accept();
        return;
    }
    // Also on the empty area: the main window opens the current entry, or
    // an empty entry page when the register is empty.
    if (index.isValid())
        setCurrentIndex(index);
    event->accept();
    emit rowDoubleClicked();
}

void GridTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void GridTreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
