#include "cadastro/GroupingProxyModel.h"

#include <algorithm>

struct GroupingProxyModel::Node
{
    Node* parent = nullptr;
    int row = 0;
    // -1 for a group row (and the root).
    int sourceRow = -1;
    int groupColumn = -1;
    QString value;
    QString key;
    int level = -1;
    std::vector<std::unique_ptr<Node>> children;
};

GroupingProxyModel::GroupingProxyModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
}

GroupingProxyModel::~GroupingProxyModel() = default;

void GroupingProxyModel::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = model;
    m_groupColumns.clear();
    m_sortColumn = -1;
    if (model) {
        // The tree is rebuilt whole on any change: the register is small.
        connect(
            model, &QAbstractItemModel::modelAboutToBeReset, this, &GroupingProxyModel::sourceAboutToChange);
        connect(model, &QAbstractItemModel::modelReset, this, &GroupingProxyModel::sourceChanged);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &GroupingProxyModel::sourceAboutToChange);
        connect(model, &QAbstractItemModel::rowsInserted, this, &GroupingProxyModel::sourceChanged);
        connect(
            model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GroupingProxyModel::sourceAboutToChange);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &GroupingProxyModel::sourceChanged);
        connect(
            model, &QAbstractItemModel::rowsAboutToBeMoved, this, &GroupingProxyModel::sourceAboutToChange);
        connect(model, &QAbstractItemModel::rowsMoved, this, &GroupingProxyModel::sourceChanged);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &GroupingProxyModel::sourceAboutToChange);
        connect(model, &QAbstractItemModel::layoutChanged, this, &GroupingProxyModel::sourceChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, [this] {
            sourceAboutToChange();
            sourceChanged();
        });
        connect(model, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    rebuild();
    endResetModel();
}

void GroupingProxyModel::sourceAboutToChange()
{
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void GroupingProxyModel::sourceChanged()
{
    if (!m_resetting)
        beginResetModel();
    rebuild();
    m_resetting = false;
    endResetModel();
}

void GroupingProxyModel::addGroupColumn(int column, int level)
{
    if (column < 0 || column >= columnCount())
        return;
    QList<int> columns = m_groupColumns;
    columns.removeAll(column);
    if (level < 0 || level > columns.size())
        level = columns.size();
    columns.insert(level, column);
    setGroupColumns(columns);
}

void GroupingProxyModel::removeGroupColumn(int column)
{
    QList<int> columns = m_groupColumns;
    columns.removeAll(column);
    setGroupColumns(columns);
}

void GroupingProxyModel::setGroupColumns(const QList<int>& columns)
{
    if (columns == m_groupColumns)
        return;
    beginResetModel();
    m_groupColumns = columns;
    rebuild();
    endResetModel();
    emit groupingChanged();
}

void GroupingProxyModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        column = -1;
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    rebuild();
    endResetModel();
    emit sortingChanged();
}

QString GroupingProxyModel::sourceText(int row, int column) const
{
    return m_source->data(m_source->index(row, column)).toString();
}

void GroupingProxyModel::rebuild()
{
    m_root = std::make_unique<Node>();
    m_rowNodes.clear();
    if (!m_source)
        return;
    const int rows = m_source->rowCount();
    const int columns = m_source->columnCount();
    m_groupColumns.erase(std::remove_if(m_groupColumns.begin(), m_groupColumns.end(),
                             [columns](int c) { return c < 0 || c >= columns; }),
        m_groupColumns.end());
    if (m_sortColumn >= columns)
        m_sortColumn = -1;

    // The texts each row is ordered by: group columns first, then the sort column.
    QList<int> keyColumns = m_groupColumns;
    if (m_sortColumn >= 0)
        keyColumns.append(m_sortColumn);
    std::vector<QStringList> keys(rows);
    std::vector<int> order(rows);
    for (int row = 0; row < rows; ++row) {
        order[row] = row;
        for (const int column : keyColumns)
            keys[row].append(sourceText(row, column));
    }
    auto compare = [](const QString& a, const QString& b) {
        const int c = QString::localeAwareCompare(a, b);
        return c != 0 ? c : a.compare(b);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < keyColumns.size(); ++k) {
            int c = compare(keys[a].at(k), keys[b].at(k));
            if (keyColumns.at(k) == m_sortColumn && m_sortOrder == Qt::DescendingOrder)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });

    m_rowNodes.assign(rows, nullptr);
    const int levels = m_groupColumns.size();
    std::vector<Node*> open(levels, nullptr);
    for (const int row : order) {
        Node* parent = m_root.get();
        for (int level = 0; level < levels; ++level) {
            const QString& value = keys[row].at(level);
            Node* group = open[level];
            if (!group || group->parent != parent || group->value != value) {
                auto node = std::make_unique<Node>();
                node->parent = parent;
                node->row = int(parent->children.size());
                node->groupColumn = m_groupColumns.at(level);
                node->value = value;
                node->level = level;
                node->key = (parent->key.isEmpty() ? QString() : parent->key + QChar(0x1F))
                    + QString::number(node->groupColumn) + QChar(0x1E) + value;
                group = node.get();
                parent->children.push_back(std::move(node));
                open[level] = group;
                for (int deeper = level + 1; deeper < levels; ++deeper)
                    open[deeper] = nullptr;
            }
            parent = group;
        }
        auto node = std::make_unique<Node>();
        node->parent = parent;
        node->row = int(parent->children.size());
        node->sourceRow = row;
        node->level = levels;
        m_rowNodes[row] = node.get();
        parent->children.push_back(std::move(node));
    }
}

GroupingProxyModel::Node* GroupingProxyModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return m_root.get();
    return static_cast<Node*>(index.internalPointer());
}

QModelIndex GroupingProxyModel::indexOfNode(const Node* node, int column) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(node->row, column, const_cast<Node*>(node));
}

bool GroupingProxyModel::isGroup(const QModelIndex& index) const
{
    return index.isValid() && nodeOf(index)->sourceRow < 0;
}

int GroupingProxyModel::sourceRow(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->sourceRow : -1;
}

QModelIndex GroupingProxyModel::indexOfSourceRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= int(m_rowNodes.size()))
        return QModelIndex();
    return indexOfNode(m_rowNodes[sourceRow], column);
}

QModelIndexList GroupingProxyModel::groupIndexes() const
{
    QModelIndexList result;
    std::vector<const Node*> stack = { m_root.get() };
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (node != m_root.get())
            result.append(indexOfNode(node));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if ((*it)->sourceRow < 0)
                stack.push_back(it->get());
        }
    }
    return result;
}

QString GroupingProxyModel::groupKey(const QModelIndex& index) const
{
    return isGroup(index) ? nodeOf(index)->key : QString();
}

QModelIndex GroupingProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return QModelIndex();
    const Node* node = nodeOf(parent);
    if (row >= int(node->children.size()))
        return QModelIndex();
    return indexOfNode(node->children[row].get(), column);
}

QModelIndex GroupingProxyModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    return indexOfNode(nodeOf(child)->parent);
}

int GroupingProxyModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int GroupingProxyModel::columnCount(const QModelIndex&) const
{
    return m_source ? m_source->columnCount() : 0;
}

bool GroupingProxyModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant GroupingProxyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source)
        return QVariant();
    const Node* node = nodeOf(index);
    switch (role) {
    case IsGroupRole:
        return node->sourceRow < 0;
    case SourceRowRole:
        return node->sourceRow;
    case LevelRole:
        return node->level;
    case GroupKeyRole:
        return node->key;
    default:
        break;
    }
    if (node->sourceRow >= 0)
        return m_source->data(m_source->index(node->sourceRow, index.column()), role);
    if (role == Qt::DisplayRole && index.column() == 0) {
        const QString caption = m_source->headerData(node->groupColumn, Qt::Horizontal).toString();
        return caption + QStringLiteral(" : ") + node->value;
    }
    return QVariant();
}

QVariant GroupingProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source ? m_source->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GroupingProxyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (nodeOf(index)->sourceRow < 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
