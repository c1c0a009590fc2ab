#pragma once

#include <QStyledItemDelegate>

// Paints the list's rows in the register's colours: data rows, the
// selected row (another colour while the list has no focus) and group rows.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Room at the left of a group row for its open/closed arrow.
    static constexpr int arrowWidth = 16;

    // Background of a row, for the cells and the indentation before them.
    static QColor background(bool group, bool selected, bool viewFocused);
};
