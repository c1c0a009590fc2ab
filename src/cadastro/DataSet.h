#pragma once

#include <QObject>
#include <QString>

// What a data-bound control needs of the table behind it. The register
// table implements it; tests use small fakes.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    using QObject::QObject;

    virtual State state() const = 0;
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }

    virtual bool hasField(const QString& field) const = 0;
    // The current row's value as shown to the user.
    virtual QString displayText(const QString& field) const = 0;
    // Writes the current row's field; only while editing or inserting.
    // Returns false when nothing was written.
    virtual bool setFieldText(const QString& field, const QString& value) = 0;
    // Whether the field may hold this character at all (the file's repertoire).
    virtual bool fieldAcceptsChar(const QString& field, QChar c) const = 0;
    virtual bool canModify(const QString& field) const = 0;
    // Puts the table into editing (a new row when it is empty).
    // True when it is editing or inserting afterwards.
    virtual bool edit() = 0;

signals:
    // The current row, a value or the state changed: bound controls re-read.
    void dataChanged();
    // About to save: bound controls write what they hold.
    void updateRecord();
};
