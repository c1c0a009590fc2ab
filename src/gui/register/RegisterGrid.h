#pragma once

#include "cadastro/ClientDataSet.h"

#include <QFrame>
#include <QPointer>
#include <QSet>
class GridHeaderView;
class GridTreeView;
class GroupPanel;
class GroupingProxyModel;
class RegisterTableModel;
class RowIndicator;

// The contributor list of the list page: the group panel, the column
// headers, the row indicator and the rows of the register table. The
// focused row is the table's current row, both ways. It never changes the
// register; double click and Enter are reported for the main window.
class RegisterGrid : public QFrame
{
    Q_OBJECT

public:
    explicit RegisterGrid(QWidget* parent = nullptr);

    void setDataSet(ClientDataSet* table);
    ClientDataSet* dataSet() const { return m_table; }

    // For the availability of actEditar and actExcluir: a data row (not a
    // group row) is focused and selected.
    bool hasSelectedRow() const;
    // For actRetrair and actExpandir.
    bool isGrouped() const;
    // actRetrair / actExpandir: every group at every level.
    void collapseAll();
    void expandAll();

    // What the user does with the headers and the group panel.
    void groupBy(int column, int level = -1);
    void ungroup(int column);
    QList<int> groupColumns() const;
    // Column -1: table order.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);

    GridTreeView* view() const { return m_view; }
    GridHeaderView* headerView() const { return m_header; }
    GroupPanel* groupPanel() const { return m_panel; }
    GroupingProxyModel* groupingModel() const { return m_proxy; }

signals:
    // Double click on a data row or the empty area.
    void rowDoubleClicked();
    // Enter on a data row, or on an empty list.
    void enterPressed();
    void groupingChanged();

private:
    void rememberExpanded();
    void restoreAfterReset();
    void followTable();
    void followView(const QModelIndex& current);
    void groupCollapsed(const QModelIndex& group);
    void showGrouping();

    QPointer<ClientDataSet> m_table;
    RegisterTableModel* m_model = nullptr;
    GroupingProxyModel* m_proxy;
    GroupPanel* m_panel;
    GridTreeView* m_view;
    GridHeaderView* m_header;
    RowIndicator* m_indicator;
    // Open groups, by key, kept across rebuilds of the tree.
    QSet<QString> m_expanded;
    bool m_syncing = false;
};
