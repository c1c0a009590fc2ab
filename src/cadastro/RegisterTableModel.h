#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class ClientDataSet;

// The register table as the list shows it: one row per table row in table
// order, the columns Identificação, Dados do Contribuinte and Cód. Pgto.
// Read-only: every change goes through the register's operations.
class RegisterTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RegisterTableModel(ClientDataSet* table, QObject* parent = nullptr);

    // The field of each column, in column order.
    static QStringList columnFields();
    // The design widths; the grid shares its width out in these proportions.
    static QList<int> columnWidths();

    ClientDataSet* table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QPointer<ClientDataSet> m_table;
};
