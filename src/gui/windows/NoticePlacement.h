#pragma once

#include <QList>
#include <QRect>

// Where a notice stands: beside the field it is about, so that the field
// stays in sight, on the screen, and clear of what else must stay in sight.
namespace NoticePlacement {

// Space kept between the notice and the field.
constexpr int kGap = 6;

// The rectangle, of `size` (the window with its frame), for a notice about
// `field` within `area` (the screen's work area): to the field's right,
// else its left, else below, else above it; the first of those that lies
// in the area and covers neither the field nor any rectangle of `avoid`.
// When none does, the rectangles of `avoid` are let go from the last one
// (the least important) on; the field itself is never covered. When there
// is no room beside it at all, the centre of the area.
QRect beside(const QRect& field, const QSize& size, const QRect& area, const QList<QRect>& avoid = {});

} // namespace NoticePlacement
