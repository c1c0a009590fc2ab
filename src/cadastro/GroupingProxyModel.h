#pragma once

#include <QAbstractItemModel>
#include <QPointer>

#include <memory>
#include <vector>

// Turns a flat table into the list's tree: rows sorted on demand and
// grouped by any number of columns, each level a group row holding the rows
// (or deeper groups) that share its value. With no grouping and no sort
// the rows stand in table order. The columns are the source's.
class GroupingProxyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        IsGroupRole = Qt::UserRole + 1,
        // Table row of a data row; -1 for a group row.
        SourceRowRole,
        // Depth from the top: 0 for top-level rows.
        LevelRole,
        // Identifies a group row across rebuilds (column and value of it and
        // its parents).
        GroupKeyRole,
    };

    explicit GroupingProxyModel(QObject* parent = nullptr);
    ~GroupingProxyModel() override;

    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const { return m_source; }

    QList<int> groupColumns() const { return m_groupColumns; }
    // Groups by the column at a level (-1: innermost). A column already
    // grouped moves to the new level.
    void addGroupColumn(int column, int level = -1);
    void removeGroupColumn(int column);
    void setGroupColumns(const QList<int>& columns);
    bool isGrouped() const { return !m_groupColumns.isEmpty(); }

    // Column -1: table order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    bool isGroup(const QModelIndex& index) const;
    int sourceRow(const QModelIndex& index) const;
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;
    // Every group row, parents before their children.
    QModelIndexList groupIndexes() const;
    QString groupKey(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void groupingChanged();
    void sortingChanged();

private:
    struct Node;

    void sourceAboutToChange();
    void sourceChanged();
    void rebuild();
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node, int column = 0) const;
    QString sourceText(int row, int column) const;

    QPointer<QAbstractItemModel> m_source;
    QList<int> m_groupColumns;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::unique_ptr<Node> m_root;
    // Data-row node of each source row.
    std::vector<Node*> m_rowNodes;
    bool m_resetting = false;
};
