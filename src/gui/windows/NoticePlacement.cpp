#include "gui/windows/NoticePlacement.h"

#include <algorithm>

namespace NoticePlacement {

namespace {

// Slides a rectangle along the field's side until it lies in the area; its
// other axis stays where the side put it.
QRect slideInto(QRect r, const QRect& area, bool horizontally)
{
    if (horizontally)
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    else
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    return r;
}

QList<QRect> candidates(const QRect& field, const QSize& size, const QRect& area)
{
    const int middleY = field.center().y() - size.height() / 2;
    QRect right(QPoint(field.right() + 1 + kGap, middleY), size);
    QRect left(QPoint(field.left() - kGap - size.width(), middleY), size);
    QRect below(QPoint(field.left(), field.bottom() + 1 + kGap), size);
    QRect above(QPoint(field.left(), field.top() - kGap - size.height()), size);
    return { slideInto(right, area, false), slideInto(left, area, false), slideInto(below, area, true),
        slideInto(above, area, true) };
}

} // namespace

QRect beside(const QRect& field, const QSize& size, const QRect& area, const QList<QRect>& avoid)
{
    const QList<QRect> places = candidates(field, size, area);
    for (qsizetype kept = avoid.size(); kept >= 0; --kept) {
        for (const QRect& place : places) {
            if (!area.contains(place) || place.intersects(field))
                continue;
            const bool clear = std::none_of(avoid.begin(), avoid.begin() + kept,
                [&place](const QRect& other) { return place.intersects(other); });
            if (clear)
                return place;
        }
    }
    QRect centred(QPoint(0, 0), size);
    centred.moveCenter(area.center());
    return centred;
}

} // namespace NoticePlacement
