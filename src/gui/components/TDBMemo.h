#pragma once

#include "gui/components/BoundEdit.h"

#include <QPlainTextEdit>

class DataSource;

// A multi-line text bound to one field of a table. The field keeps its
// lines separated by CR LF; the editor shows them as lines. Every change
// the user makes is written into the field at once, and the first change
// of a browsing table puts it into editing. Enter starts a new line; Tab
// moves on. Characters the field cannot hold, and text beyond the length
// limit, are refused with a beep.
class TDBMemo : public BoundEdit<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit TDBMemo(QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& field);

    // Most characters the stored text may have, a line break counting as
    // its two characters CR LF; 0 for no limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    // The text as the field keeps it.
    QString storedText() const;

    // Shows the bound field's value of the current row.
    void DataChange();
    // Writes the text into the field when it differs, while the table is editing.
    void UpdateData();

signals:
    // The focus came into the field from another control of the window.
    void entered();
    // The focus went from the field to another control of the window.
    void exited();

protected:
    TFieldDataLink* link() const override { return m_link; }
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Room left for new text when the selection is replaced, in stored characters.
    int room() const;
    void userChanged();

    TFieldDataLink* m_link;
    int m_maxLength = 0;
    // The text is being set from the field, not typed.
    bool m_loading = false;
};
