#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

class DataSource;
class TFieldDataLink;

// A fixed-list drop-down bound to one field of a table. Each item has a text,
// shown in the open list, and a value, kept in the field and shown in the
// closed box. The user can only pick an item; picking one writes its value
// into the field at once (putting a browsing table into editing). The value
// follows the field, also when the field holds a value none of the items has.
class TDBComboBox : public QComboBox
{
    Q_OBJECT

public:
    struct Item
    {
        QString text;
        QString value;
    };

    explicit TDBComboBox(QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& field);

    // Replaces the list; the value stays as it is.
    void setItems(const QList<Item>& items);
    QString value() const { return m_value; }

    // Shows the bound field's value of the current row.
    void DataChange();

signals:
    // The value changed, picked by the user or read from the field.
    void valueChanged(const QString& value);
    // The focus went from the drop-down to another control of the window.
    void exited();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void picked(int index);
    void fitListWidth();
    // Selects the item of the current value, or none.
    void selectValue();
    void setCurrentValue(const QString& value);

    TFieldDataLink* m_link;
    QString m_value;
};
