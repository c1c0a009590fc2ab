#pragma once

#include "cadastro/DataSet.h"

#include <QObject>
#include <QPointer>

// Joins bound controls to a table; decides whether typing may start editing.
class DataSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet)
    {
        if (m_dataSet == dataSet)
            return;
        m_dataSet = dataSet;
        emit dataSetChanged();
    }

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

signals:
    // Bound controls follow the new table.
    void dataSetChanged();

private:
    QPointer<DataSet> m_dataSet;
    bool m_autoEdit = true;
};
