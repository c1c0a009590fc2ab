#pragma once

#include "gui/components/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The tie between one bound control and one field of the table behind a
// data source: follows the source when its table is replaced, tells the
// control when to re-read, and puts the table into editing when the user
// starts to change the value.
class TFieldDataLink : public QObject
{
    Q_OBJECT

public:
    explicit TFieldDataLink(QObject* parent = nullptr);

    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field);

    // The table, when a field of an open table is bound.
    DataSet* fieldDataSet() const;
    // The field's value in the current row; empty when nothing is bound.
    QString fieldText() const;
    // Whether the table holds this character in the field; true when nothing is bound.
    bool acceptsChar(QChar c) const;
    bool isEditing() const;
    bool isInserting() const;
    // Asked before the user changes the value: puts a browsing table into
    // editing when the source allows it, and answers whether it is editing now.
    bool mayModify();
    // Writes the field while the table is editing; false when nothing was written.
    bool write(const QString& value);

signals:
    // The bound value may have changed: the control re-reads it.
    void dataChange();
    // The table is about to save: the control writes what it holds.
    void updateRecord();

private:
    void followDataSet();

    QPointer<DataSource> m_dataSource;
    QString m_dataField;
    QMetaObject::Connection m_sourceConnections[2];
    QMetaObject::Connection m_dataSetConnections[2];
};
