#pragma once

#include "cadastro/DataSet.h"
#include "cadastro/RegisterEntry.h"

#include <QList>

// The register table: the contributors in table order, no key, duplicates
// allowed. A pending change (an edited row or a new row) lives in the rows
// themselves, with the stored version kept aside until it is saved or
// thrown away. Text is held in the Windows Latin-1 repertoire of the file
// and cut to each field's size on every write.
class ClientDataSet : public DataSet
{
    Q_OBJECT

public:
    explicit ClientDataSet(QObject* parent = nullptr);

    State state() const override;
    bool hasField(const QString& field) const override;
    QString displayText(const QString& field) const override;
    bool setFieldText(const QString& field, const QString& value) override;
    bool fieldAcceptsChar(const QString& field, QChar c) const override;
    bool canModify(const QString& field) const override;
    bool edit() override;

    // Characters a field may hold: the printable characters of the code page,
    // plus tab, carriage return and line feed.
    static bool acceptsChar(QChar c);
    static bool acceptsText(const QString& text);

    // Rows as they stand, a pending new row included.
    int rowCount() const;
    bool isEmpty() const;
    // -1 when the table is empty.
    int currentIndex() const;
    RegisterEntry row(int index) const;
    // Any field, stored or calculated, of any row; empty out of range.
    QString fieldText(int row, const QString& field) const;

    // Moving saves or drops a pending change first, as checkBrowseMode does.
    // False when the move is impossible.
    bool setCurrentIndex(int index);
    bool first();
    bool last();
    bool next();
    bool prior();

    // The stored register: a pending new row left out, an edited row in
    // its stored version.
    QList<RegisterEntry> entries() const;
    // Replaces the whole table (browsing, first row current); values are cut
    // to their sizes. False, and nothing changed, when a value holds a
    // character the table cannot keep or the entries are more than
    // RegisterLimits::kMaxEntries.
    bool setEntries(QList<RegisterEntry> entries);

    // A new empty row before the current one (the only row of an empty
    // table); the table is then inserting. A pending change is settled first.
    // False, with the table browsing, when it holds RegisterLimits::kMaxEntries.
    bool insert();
    // Saves the pending change: updateRecord, beforePost, afterPost. False
    // when nothing was pending.
    bool post();
    // Drops the pending change: a new row goes away and the row current
    // before it is current again; an edited row gets back its stored values.
    void cancel();
    // Removes the current row; the next one (or the new last one) becomes
    // current. While inserting this drops the new row.
    bool deleteCurrent();
    // Whether a field of the pending change was written.
    bool isModified() const;
    // Saves the pending change when a field was written, drops it otherwise.
    void checkBrowseMode();

signals:
    // Before a save: handlers may still write fields (TP_MAT).
    void beforePost();
    // After a save; the table is browsing.
    void afterPost();
    void stateChanged();
    void currentRowChanged(int row);
    // Finer notifications for item models.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void aboutToBeReset();
    void reset();

private:
    void setState(State state);
    void setCurrent(int row);
    void removeRow(int row);
    bool moveTo(int index);
    // post() once bound controls have written what they hold.
    bool postUpdated();

    QList<RegisterEntry> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    bool m_modified = false;
    // The stored version of the row being edited.
    RegisterEntry m_stored;
    // Where the current row was before an insert, to return there on cancel.
    int m_currentBeforeInsert = -1;
};
