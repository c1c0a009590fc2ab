#include "cadastro/RegisterTableModel.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"

RegisterTableModel::RegisterTableModel(ClientDataSet* table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
    connect(table, &ClientDataSet::rowAboutToBeInserted, this,
        [this](int row) { beginInsertRows({}, row, row); });
    connect(table, &ClientDataSet::rowInserted, this, [this] { endInsertRows(); });
    connect(
        table, &ClientDataSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(table, &ClientDataSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(table, &ClientDataSet::rowChanged, this,
        [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(table, &ClientDataSet::aboutToBeReset, this, [this] { beginResetModel(); });
    connect(table, &ClientDataSet::reset, this, [this] { endResetModel(); });
}

QStringList RegisterTableModel::columnFields()
{
    return { RegisterFields::ID_ESTAB_FMT, RegisterFields::TX_DADOS_FMT, RegisterFields::CS_CODPAG };
}

QList<int> RegisterTableModel::columnWidths()
{
    return { 146, 379, 123 };
}

int RegisterTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->rowCount();
}

int RegisterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnFields().size());
}

QVariant RegisterTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_table->fieldText(index.row(), columnFields().at(index.column()));
    return QVariant();
}

QVariant RegisterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return RegisterFields::find(columnFields().at(section))->displayLabel;
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return QVariant();
}

Qt::ItemFlags RegisterTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
