#include "gui/components/TDBComboBox.h"

#include "gui/components/TFieldDataLink.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace {

// Qt names a drop-down after its chosen item on this desktop, leaving it
// to the label to say what the box is for; a screen reader then reads the
// item twice and never the field. Here the name is the field's
// (accessibleName), the value the chosen item's whole text.
class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The open list.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TDBComboBox") && object && object->isWidgetType())
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

TDBComboBox::TDBComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_link(new TFieldDataLink(this))
{
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setEditable(false);
    connect(m_link, &TFieldDataLink::dataChange, this, &TDBComboBox::DataChange);
    connect(this, &QComboBox::activated, this, &TDBComboBox::picked);
}

DataSource* TDBComboBox::dataSource() const
{
    return m_link->dataSource();
}

void TDBComboBox::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
}

QString TDBComboBox::dataField() const
{
    return m_link->dataField();
}

void TDBComboBox::setDataField(const QString& field)
{
    m_link->setDataField(field);
}

void TDBComboBox::setItems(const QList<Item>& items)
{
    const QSignalBlocker blocker(this);
    clear();
    for (const Item& item : items)
        addItem(item.text, item.value);
    selectValue();
    fitListWidth();
}

void TDBComboBox::fitListWidth()
{
    // The open list shows whole item texts, however narrow the closed box is,
    // beside the scroll bar of a long list, in the box's own font.
    view()->setFont(font());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view());
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + scrollBar + 4);
}

void TDBComboBox::selectValue()
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(m_value.isEmpty() ? -1 : findData(m_value));
    update();
}

void TDBComboBox::setCurrentValue(const QString& value)
{
    if (value == m_value) {
        selectValue();
        return;
    }
    m_value = value;
    selectValue();
    emit valueChanged(m_value);
}

void TDBComboBox::DataChange()
{
    if (m_link->fieldDataSet())
        setCurrentValue(m_link->fieldText());
    else if (m_link->dataSource())
        setCurrentValue(QString());
}

void TDBComboBox::picked(int index)
{
    const QString value = itemData(index).toString();
    if (value == m_value)
        return;
    if (!m_link->fieldDataSet() && !m_link->dataSource()) {
        // Not bound: a plain drop-down.
        setCurrentValue(value);
        return;
    }
    if (!m_link->mayModify() || !m_link->write(value)) {
        QApplication::beep();
        selectValue();
        return;
    }
    // The table may not have told its controls: read the field back.
    DataChange();
}

void TDBComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // The open list is a window of its own, which the box's font does not reach.
    if (event->type() == QEvent::FontChange) {
        view()->setFont(font());
        fitListWidth();
    }
}

void TDBComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The closed box shows the value, not the item's whole text.
    option.currentText = m_value;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TDBComboBox::wheelEvent(QWheelEvent* event)
{
    // Turning the wheel on the way past must not change the value.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void TDBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}
