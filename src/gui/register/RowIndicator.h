#pragma once

#include <QPointer>
#include <QWidget>

class QTreeView;

// The narrow column at the left of the list that marks the focused row
// with a triangle. It sits beside the view and follows its rows.
class RowIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit RowIndicator(QTreeView* view, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTreeView> m_view;
    // Compared only, never used: events may come while the view is being destroyed.
    const QObject* m_viewport;
};
