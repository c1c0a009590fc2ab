#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;
class QHBoxLayout;

// The band above the headers that grouping is done in: a column header
// dropped here groups the list by that column. Each grouped column shows as
// a button, outermost level first, with a cross that removes it; while
// nothing is grouped the band says how to group.
class GroupPanel : public QWidget
{
    Q_OBJECT

public:
    static const QString textoVazio;

    explicit GroupPanel(QWidget* parent = nullptr);

    // Column number and caption of each grouped column, outermost first.
    void setColumns(const QList<QPair<int, QString>>& columns);
    QString placeholderText() const;
    bool showsPlaceholder() const;

signals:
    // level: where the column goes among the grouped ones.
    void groupRequested(int column, int level);
    void ungroupRequested(int column);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int levelAt(int x) const;

    QHBoxLayout* m_layout;
    QLabel* m_placeholder;
    QList<QWidget*> m_buttons;
    QPoint m_pressPos;
};
