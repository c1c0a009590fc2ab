#pragma once

#include <QHeaderView>

// The list's column headers: a click sorts by the column (again: the other
// way; with Ctrl: back to table order), all through sortIndicatorChanged;
// dragging a header out starts grouping by its column, and a group-panel
// button dropped back on the headers removes that grouping.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    // Drag data: the column's number in decimal.
    static const QString columnMimeType;

    explicit GridHeaderView(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void ungroupRequested(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void dragSection(int section);

    int m_pressedSection = -1;
    QPoint m_pressPos;
};
