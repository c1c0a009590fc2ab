#include "gui/register/GridItemDelegate.h"

#include "cadastro/GroupingProxyModel.h"
#include "gui/register/RegisterGridStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTreeView>

namespace {
bool isGroup(const QModelIndex& index)
{
    return index.data(GroupingProxyModel::IsGroupRole).toBool();
}
} // namespace

QColor GridItemDelegate::background(bool group, bool selected, bool viewFocused)
{
    if (selected)
        return viewFocused ? RegisterGridStyle::selectedRow : RegisterGridStyle::selectedRowUnfocused;
    return group ? RegisterGridStyle::groupRow : RegisterGridStyle::row;
}

void GridItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool group = isGroup(index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.widget && option.widget->hasFocus();

    painter->save();
    painter->fillRect(option.rect, background(group, selected, focused));
    painter->setPen(RegisterGridStyle::gridLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (!group)
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());

    QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    if (group) {
        // Right when closed, down when open.
        const auto* view = qobject_cast<const QTreeView*>(option.widget);
        const bool open = view && view->isExpanded(index);
        const QPointF centre(option.rect.left() + arrowWidth / 2.0 + 1, option.rect.center().y() + 0.5);
        const QPainterPath arrow
            = RegisterGridStyle::triangle(centre, 8, open ? Qt::DownArrow : Qt::RightArrow);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, Qt::white);
        painter->setRenderHint(QPainter::Antialiasing, false);
        textRect.setLeft(option.rect.left() + arrowWidth + 4);
    }

    const QFont font = RegisterGridStyle::font(group ? 10 : 8);
    painter->setFont(font);
    painter->setPen(selected || group ? QColor(Qt::white) : QColor(Qt::black));
    const QString text
        = QFontMetrics(font).elidedText(index.data().toString().replace(QLatin1Char('\n'), QLatin1Char(' ')),
            Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

QSize GridItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool group = isGroup(index);
    const QFontMetrics metrics(RegisterGridStyle::font(group ? 10 : 8));
    return QSize(option.rect.width(), metrics.height() + (group ? 10 : 6));
}
