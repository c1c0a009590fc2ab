#pragma once

#include "cadastro/DataSet.h"

#include <QHash>
#include <QStringList>

#include <functional>

// One row of a table with text fields, for bound controls; records what the
// controls ask of it.
class FakeDataSet : public DataSet
{
public:
    explicit FakeDataSet(const QStringList& fields)
    {
        for (const QString& field : fields)
            m_values.insert(field, QString());
    }

    State state() const override { return m_state; }
    bool hasField(const QString& field) const override { return m_values.contains(field); }
    QString displayText(const QString& field) const override { return m_values.value(field); }
    bool setFieldText(const QString& field, const QString& value) override
    {
        if (!isEditing() || !m_values.contains(field))
            return false;
        if (onWrite)
            onWrite();
        m_values[field] = value;
        writes << field + QLatin1Char('=') + value;
        emit dataChanged();
        return true;
    }
    bool fieldAcceptsChar(const QString&, QChar c) const override { return !refused.contains(c); }
    bool canModify(const QString&) const override { return modifiable; }
    bool edit() override
    {
        ++editRequests;
        if (modifiable && m_state == State::Browse) {
            m_state = State::Edit;
            emit dataChanged();
        }
        return isEditing();
    }

    void setState(State state)
    {
        m_state = state;
        emit dataChanged();
    }
    // A stored value, as when another row becomes current.
    void store(const QString& field, const QString& value)
    {
        m_values[field] = value;
        emit dataChanged();
    }
    QString value(const QString& field) const { return m_values.value(field); }
    // The values written, in order, without their field names.
    QStringList writtenValues() const
    {
        QStringList values;
        for (const QString& write : writes)
            values << write.section(QLatin1Char('='), 1);
        return values;
    }

    QString refused;
    bool modifiable = true;
    int editRequests = 0;
    // "FIELD=value" for each write.
    QStringList writes;
    // Runs as a write begins, before the value is stored.
    std::function<void()> onWrite;

private:
    State m_state = State::Browse;
    QHash<QString, QString> m_values;
};
