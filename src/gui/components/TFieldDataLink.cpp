#include "gui/components/TFieldDataLink.h"

#include "gui/components/DataSource.h"

TFieldDataLink::TFieldDataLink(QObject* parent)
    : QObject(parent)
{
}

void TFieldDataLink::setDataSource(DataSource* source)
{
    for (QMetaObject::Connection& c : m_sourceConnections)
        disconnect(c);
    m_dataSource = source;
    if (source) {
        m_sourceConnections[0] = connect(source, &DataSource::dataSetChanged, this, [this] {
            followDataSet();
            emit dataChange();
        });
        m_sourceConnections[1]
            = connect(source, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    followDataSet();
    emit dataChange();
}

void TFieldDataLink::setDataField(const QString& field)
{
    m_dataField = field;
    emit dataChange();
}

void TFieldDataLink::followDataSet()
{
    for (QMetaObject::Connection& c : m_dataSetConnections)
        disconnect(c);
    DataSet* dataSet = m_dataSource ? m_dataSource->dataSet() : nullptr;
    if (!dataSet)
        return;
    m_dataSetConnections[0] = connect(dataSet, &DataSet::dataChanged, this, &TFieldDataLink::dataChange);
    m_dataSetConnections[1] = connect(dataSet, &DataSet::updateRecord, this, &TFieldDataLink::updateRecord);
}

DataSet* TFieldDataLink::fieldDataSet() const
{
    DataSet* dataSet = m_dataSource ? m_dataSource->dataSet() : nullptr;
    if (!dataSet || dataSet->state() == DataSet::State::Inactive || m_dataField.isEmpty()
        || !dataSet->hasField(m_dataField))
        return nullptr;
    return dataSet;
}

QString TFieldDataLink::fieldText() const
{
    const DataSet* dataSet = fieldDataSet();
    return dataSet ? dataSet->displayText(m_dataField) : QString();
}

bool TFieldDataLink::acceptsChar(QChar c) const
{
    const DataSet* dataSet = fieldDataSet();
    return !dataSet || dataSet->fieldAcceptsChar(m_dataField, c);
}

bool TFieldDataLink::isEditing() const
{
    const DataSet* dataSet = fieldDataSet();
    return dataSet && dataSet->isEditing();
}

bool TFieldDataLink::isInserting() const
{
    const DataSet* dataSet = fieldDataSet();
    return dataSet && dataSet->state() == DataSet::State::Insert;
}

bool TFieldDataLink::mayModify()
{
    DataSet* dataSet = fieldDataSet();
    if (!dataSet || !dataSet->canModify(m_dataField))
        return false;
    if (!dataSet->isEditing() && m_dataSource->autoEdit() && dataSet->state() == DataSet::State::Browse)
        dataSet->edit();
    return dataSet->isEditing();
}

bool TFieldDataLink::write(const QString& value)
{
    DataSet* dataSet = fieldDataSet();
    return dataSet && dataSet->isEditing() && dataSet->setFieldText(m_dataField, value);
}
