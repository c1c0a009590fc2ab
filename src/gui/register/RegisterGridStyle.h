#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>

// Colours and fonts of the register list.
namespace RegisterGridStyle {

inline const QColor emptyArea(255, 242, 204);
inline const QColor row(234, 230, 221);
inline const QColor selectedRow(129, 87, 63);
inline const QColor selectedRowUnfocused(55, 89, 56);
inline const QColor header(213, 204, 187);
inline const QColor indicator(213, 204, 187);
inline const QColor groupRow(162, 141, 104);
inline const QColor groupPanel(162, 141, 104);
inline const QColor gridLine(190, 178, 156);

inline QFont font(int pointSize, bool bold = false)
{
    QFont f(QStringLiteral("Microsoft Sans Serif"), pointSize);
    f.setBold(bold);
    return f;
}

// A filled triangle of the given width pointing one way (Qt::UpArrow,
// DownArrow, RightArrow), centred on a point.
inline QPainterPath triangle(QPointF centre, qreal width, Qt::ArrowType direction)
{
    const qreal h = width / 2;
    QPainterPath path;
    switch (direction) {
    case Qt::UpArrow:
        path.moveTo(centre.x() - h, centre.y() + h / 2);
        path.lineTo(centre.x() + h, centre.y() + h / 2);
        path.lineTo(centre.x(), centre.y() - h / 2 - 1);
        break;
    case Qt::DownArrow:
        path.moveTo(centre.x() - h, centre.y() - h / 2);
        path.lineTo(centre.x() + h, centre.y() - h / 2);
        path.lineTo(centre.x(), centre.y() + h / 2 + 1);
        break;
    default:
        path.moveTo(centre.x() - h / 2, centre.y() - h);
        path.lineTo(centre.x() - h / 2, centre.y() + h);
        path.lineTo(centre.x() + h / 2 + 1, centre.y());
        break;
    }
    path.closeSubpath();
    return path;
}

} // namespace RegisterGridStyle
