#pragma once

#include <QTreeView>

class GroupingProxyModel;

// The list's rows: whole-row selection, group rows spanning the width,
// columns sharing the width out in fixed proportions, and the Enter key and
// double click reported for the main window to open the current entry.
// On a group row both expand or collapse it instead.
class GridTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit GridTreeView(QWidget* parent = nullptr);

    // Design widths; the columns are stretched or shrunk together to fill
    // the viewport exactly.
    void setColumnProportions(const QList<int>& widths);
    // The widths that fill a viewport of this width.
    static QList<int> proportionalWidths(const QList<int>& design, int width);

signals:
    void rowDoubleClicked();
    void enterPressed();

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool isGroup(const QModelIndex& index) const;
    QRect arrowRect(const QModelIndex& index) const;
    void applyColumnWidths();

    QList<int> m_proportions;
};
