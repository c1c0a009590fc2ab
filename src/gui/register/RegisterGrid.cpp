#include "gui/register/RegisterGrid.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/GroupingProxyModel.h"
#include "cadastro/RegisterTableModel.h"
#include "gui/register/GridHeaderView.h"
#include "gui/register/GridTreeView.h"
#include "gui/register/GroupPanel.h"
#include "gui/register/RegisterGridStyle.h"
#include "gui/register/RowIndicator.h"

#include <QBoxLayout>
#include <QScopedValueRollback>

RegisterGrid::RegisterGrid(QWidget* parent)
    : QFrame(parent)
    , m_proxy(new GroupingProxyModel(this))
    , m_panel(new GroupPanel(this))
    , m_view(new GridTreeView(this))
    , m_header(new GridHeaderView(m_view))
    , m_indicator(new RowIndicator(m_view, this))
{
    setObjectName(QStringLiteral("cxGrid"));
    m_view->setObjectName(QStringLiteral("cxGridDBTableView1"));
    m_view->setAccessibleName(QStringLiteral("Contribuintes cadastrados"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, RegisterGridStyle::gridLine.darker(130));
    setPalette(pal);

    m_view->setHeader(m_header);
    // Installing a header turns its sorting off; the list sorts by itself.
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    m_view->setModel(m_proxy);
    m_view->setColumnProportions(RegisterTableModel::columnWidths());
    setFocusProxy(m_view);

    auto* rows = new QHBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_indicator);
    rows->addWidget(m_view, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    layout->addLayout(rows, 1);

    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, &RegisterGrid::rememberExpanded);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &RegisterGrid::restoreAfterReset);
    connect(m_proxy, &GroupingProxyModel::groupingChanged, this, [this] {
        showGrouping();
        emit groupingChanged();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RegisterGrid::followView);
    connect(m_view, &QTreeView::collapsed, this, &RegisterGrid::groupCollapsed);
    connect(m_view, &GridTreeView::rowDoubleClicked, this, &RegisterGrid::rowDoubleClicked);
    connect(m_view, &GridTreeView::enterPressed, this, &RegisterGrid::enterPressed);
    connect(m_header, &QHeaderView::sortIndicatorChanged, this,
        [this](int column, Qt::SortOrder order) { m_proxy->sort(column, order); });
    connect(m_header, &GridHeaderView::ungroupRequested, this, &RegisterGrid::ungroup);
    connect(m_panel, &GroupPanel::groupRequested, this, &RegisterGrid::groupBy);
    connect(m_panel, &GroupPanel::ungroupRequested, this, &RegisterGrid::ungroup);
    showGrouping();
}

void RegisterGrid::setDataSet(ClientDataSet* table)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    RegisterTableModel* old = m_model;
    m_model = table ? new RegisterTableModel(table, this) : nullptr;
    m_proxy->setSourceModel(m_model);
    delete old;
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setColumnProportions(RegisterTableModel::columnWidths());
    showGrouping();
    if (table)
        connect(table, &ClientDataSet::currentRowChanged, this, &RegisterGrid::followTable);
    followTable();
}

bool RegisterGrid::hasSelectedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && !m_proxy->isGroup(current) && m_view->selectionModel()->isSelected(current);
}

bool RegisterGrid::isGrouped() const
{
    return m_proxy->isGrouped();
}

void RegisterGrid::collapseAll()
{
    m_view->collapseAll();
    m_expanded.clear();
}

void RegisterGrid::expandAll()
{
    m_view->expandAll();
}

void RegisterGrid::groupBy(int column, int level)
{
    m_proxy->addGroupColumn(column, level);
}

void RegisterGrid::ungroup(int column)
{
    m_proxy->removeGroupColumn(column);
}

QList<int> RegisterGrid::groupColumns() const
{
    return m_proxy->groupColumns();
}

void RegisterGrid::sortBy(int column, Qt::SortOrder order)
{
    // The header tells the model, so the arrow and the order agree.
    m_header->setSortIndicator(column, order);
}

void RegisterGrid::showGrouping()
{
    QList<QPair<int, QString>> columns;
    for (const int column : m_proxy->groupColumns())
        columns.append({ column, m_proxy->headerData(column, Qt::Horizontal).toString() });
    m_panel->setColumns(columns);
}

void RegisterGrid::rememberExpanded()
{
    for (const QModelIndex& group : m_proxy->groupIndexes()) {
        const QString key = m_proxy->groupKey(group);
        if (m_view->isExpanded(group))
            m_expanded.insert(key);
        else
            m_expanded.remove(key);
    }
}

void RegisterGrid::restoreAfterReset()
{
    // New groups start collapsed; the one holding the current row opens
    // when the focus follows the table below.
    for (const QModelIndex& group : m_proxy->groupIndexes()) {
        m_view->setFirstColumnSpanned(group.row(), group.parent(), true);
        m_view->setExpanded(group, m_expanded.contains(m_proxy->groupKey(group)));
    }
    followTable();
}

void RegisterGrid::followTable()
{
    if (m_syncing)
        return;
    const QScopedValueRollback<bool> guard(m_syncing, true);
    const int row = m_table ? m_table->currentIndex() : -1;
    const QModelIndex index = m_proxy->indexOfSourceRow(row);
    if (!index.isValid()) {
        m_view->selectionModel()->clear();
        return;
    }
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_view->setExpanded(parent, true);
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void RegisterGrid::followView(const QModelIndex& current)
{
    if (m_syncing || !m_table)
        return;
    const int row = m_proxy->sourceRow(current);
    if (row < 0)
        return;
    {
        const QScopedValueRollback<bool> guard(m_syncing, true);
        m_table->setCurrentIndex(row);
    }
    // The table may not have moved (or moved elsewhere): show where it is.
    if (m_table->currentIndex() != row)
        followTable();
}

void RegisterGrid::groupCollapsed(const QModelIndex& group)
{
    // The focus does not stay on a hidden row: it moves to the closed group.
    for (QModelIndex i = m_view->currentIndex(); i.isValid(); i = i.parent()) {
        if (i.parent() == group) {
            const QScopedValueRollback<bool> guard(m_syncing, true);
            m_view->selectionModel()->setCurrentIndex(
                group, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
}
