#include "cadastro/ClientDataSet.h"

#include "cadastro/RegisterCalcFields.h"
#include "cadastro/RegisterFields.h"
#include "cadastro/RegisterLimits.h"
#include "core/Windows1252.h"

ClientDataSet::ClientDataSet(QObject* parent)
    : DataSet(parent)
{
}

DataSet::State ClientDataSet::state() const
{
    return m_state;
}

bool ClientDataSet::hasField(const QString& field) const
{
    return RegisterFields::find(field) != nullptr;
}

QString ClientDataSet::displayText(const QString& field) const
{
    return fieldText(m_current, field);
}

bool ClientDataSet::acceptsChar(QChar c)
{
    return Windows1252::acceptsTextChar(c);
}

bool ClientDataSet::acceptsText(const QString& text)
{
    for (const QChar c : text) {
        if (!acceptsChar(c))
            return false;
    }
    return true;
}

bool ClientDataSet::setFieldText(const QString& field, const QString& value)
{
    const FieldDef* def = RegisterFields::find(field);
    if (!def || def->calculated || !isEditing() || m_current < 0)
        return false;
    const QString cut = value.left(def->size);
    if (!acceptsText(cut))
        return false;
    m_rows[m_current].setValue(field, cut);
    m_modified = true;
    emit rowChanged(m_current);
    emit dataChanged();
    return true;
}

bool ClientDataSet::fieldAcceptsChar(const QString& field, QChar c) const
{
    return hasField(field) && acceptsChar(c);
}

bool ClientDataSet::canModify(const QString& field) const
{
    const FieldDef* def = RegisterFields::find(field);
    return def && !def->calculated;
}

bool ClientDataSet::edit()
{
    if (isEditing())
        return true;
    if (isEmpty())
        return insert();
    m_stored = m_rows.at(m_current);
    m_modified = false;
    setState(State::Edit);
    emit dataChanged();
    return true;
}

int ClientDataSet::rowCount() const
{
    return m_rows.size();
}

bool ClientDataSet::isEmpty() const
{
    return m_rows.isEmpty();
}

int ClientDataSet::currentIndex() const
{
    return m_current;
}

RegisterEntry ClientDataSet::row(int index) const
{
    return m_rows.value(index);
}

QString ClientDataSet::fieldText(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    const RegisterEntry& entry = m_rows.at(row);
    if (field == RegisterFields::ID_ESTAB_FMT)
        return ClientDataSetCalcFields(entry).idEstabFmt;
    if (field == RegisterFields::TX_DADOS_FMT)
        return ClientDataSetCalcFields(entry).txDadosFmt;
    return entry.value(field);
}

bool ClientDataSet::moveTo(int index)
{
    if (index == m_current)
        return index >= 0;
    if (isEditing()) {
        const bool inserting = m_state == State::Insert;
        const int pendingRow = m_current;
        const int countBefore = m_rows.size();
        checkBrowseMode();
        if (inserting && m_rows.size() < countBefore) {
            // The unchanged new row went away: the rows after it moved up.
            if (index == pendingRow)
                return false;
            if (index > pendingRow)
                --index;
        }
    }
    if (index < 0 || index >= m_rows.size())
        return false;
    setCurrent(index);
    emit dataChanged();
    return true;
}

bool ClientDataSet::setCurrentIndex(int index)
{
    return moveTo(index);
}

bool ClientDataSet::first()
{
    return moveTo(0);
}

bool ClientDataSet::last()
{
    return moveTo(m_rows.size() - 1);
}

bool ClientDataSet::next()
{
    if (m_current + 1 >= m_rows.size())
        return false;
    return moveTo(m_current + 1);
}

bool ClientDataSet::prior()
{
    if (m_current <= 0)
        return false;
    return moveTo(m_current - 1);
}

QList<RegisterEntry> ClientDataSet::entries() const
{
    QList<RegisterEntry> result = m_rows;
    if (m_state == State::Insert)
        result.removeAt(m_current);
    else if (m_state == State::Edit)
        result[m_current] = m_stored;
    return result;
}

bool ClientDataSet::setEntries(QList<RegisterEntry> entries)
{
    if (entries.size() > RegisterLimits::kMaxEntries)
        return false;
    // Cut in place: a list handed over with std::move is not copied.
    const QList<FieldDef> stored = RegisterFields::stored();
    for (RegisterEntry& entry : entries) {
        for (const FieldDef& def : stored) {
            QString* value = entry.field(def.name);
            if (value->size() > def.size)
                value->truncate(def.size);
            if (!acceptsText(*value))
                return false;
        }
    }

    emit aboutToBeReset();
    m_rows = std::move(entries);
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_state = State::Browse;
    m_modified = false;
    m_stored = RegisterEntry();
    m_currentBeforeInsert = -1;
    emit reset();
    emit stateChanged();
    emit currentRowChanged(m_current);
    emit dataChanged();
    return true;
}

bool ClientDataSet::insert()
{
    if (isEditing())
        checkBrowseMode();
    // A register it could not write back is never made.
    if (m_rows.size() >= RegisterLimits::kMaxEntries)
        return false;
    const int at = m_current < 0 ? 0 : m_current;
    m_currentBeforeInsert = m_current;
    emit rowAboutToBeInserted(at);
    m_rows.insert(at, RegisterEntry());
    m_current = at;
    m_modified = false;
    m_state = State::Insert;
    emit rowInserted(at);
    emit stateChanged();
    emit currentRowChanged(m_current);
    emit dataChanged();
    return true;
}

bool ClientDataSet::post()
{
    if (!isEditing())
        return false;
    emit updateRecord();
    return postUpdated();
}

bool ClientDataSet::postUpdated()
{
    if (!isEditing())
        return false;
    emit beforePost();
    // A handler may have settled the change itself.
    if (!isEditing())
        return false;
    m_modified = false;
    m_stored = RegisterEntry();
    m_currentBeforeInsert = -1;
    setState(State::Browse);
    emit dataChanged();
    emit afterPost();
    return true;
}

void ClientDataSet::cancel()
{
    if (m_state == State::Insert) {
        const int pendingRow = m_current;
        const int before = m_currentBeforeInsert;
        m_state = State::Browse;
        m_modified = false;
        m_currentBeforeInsert = -1;
        emit rowAboutToBeRemoved(pendingRow);
        m_rows.removeAt(pendingRow);
        // The new row stood where the previous current row was; that row is
        // back at the same index.
        m_current = m_rows.isEmpty() ? -1 : qBound(0, before, int(m_rows.size()) - 1);
        emit rowRemoved(pendingRow);
        emit stateChanged();
        emit currentRowChanged(m_current);
        emit dataChanged();
    } else if (m_state == State::Edit) {
        m_rows[m_current] = m_stored;
        m_stored = RegisterEntry();
        m_modified = false;
        emit rowChanged(m_current);
        setState(State::Browse);
        emit dataChanged();
    }
}

bool ClientDataSet::deleteCurrent()
{
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_current < 0)
        return false;
    if (m_state == State::Edit)
        cancel();
    removeRow(m_current);
    return true;
}

bool ClientDataSet::isModified() const
{
    return isEditing() && m_modified;
}

void ClientDataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    emit updateRecord();
    if (m_modified)
        postUpdated();
    else
        cancel();
}

void ClientDataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void ClientDataSet::setCurrent(int row)
{
    if (m_current == row)
        return;
    m_current = row;
    emit currentRowChanged(m_current);
}

void ClientDataSet::removeRow(int row)
{
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    m_current = m_rows.isEmpty() ? -1 : qMin(row, m_rows.size() - 1);
    emit rowRemoved(row);
    emit currentRowChanged(m_current);
    emit dataChanged();
}
