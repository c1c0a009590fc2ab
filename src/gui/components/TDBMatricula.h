#pragma once

#include "core/TCritMatricula.h"
#include "gui/components/BoundEdit.h"

#include <QLineEdit>
#include <QString>

// The identifier field: a masked edit bound to one field of a table. Its kind
// chooses the pattern of digit positions and the check that runs when the
// field is left. A number that passes is written into the bound field; one
// that fails keeps its reason in Mensagem() and the focus comes back. The
// field shows nothing itself: the owner reacts in its handler of exited().
class TDBMatricula : public BoundEdit<QLineEdit>
{
    Q_OBJECT

public:
    explicit TDBMatricula(QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->dataField(); }
    void setDataField(const QString& field) { m_link->setDataField(field); }

    TTipo TpMatricula() const { return m_tpMatricula; }
    // Changes the pattern; the digits typed so far are laid into it from the left.
    void setTpMatricula(TTipo tipo);
    // The kind as a screen reader says it.
    static QString descricaoTipo(TTipo tipo);

    // Failure text of the last exit check; empty when it passed or the field was empty.
    QString Mensagem() const { return m_mensagem; }

    // The digits of the pattern without separators: a blank for an empty
    // position before a filled one, empty positions at the end dropped.
    QString valueText() const;
    // Fills the digit positions from the left.
    void setValueText(const QString& text);

    // Shows the bound field's current value (empty when no field is bound).
    void DataChange();
    // Writes the value text into the bound field while the table is editing or inserting.
    void UpdateData();

    // The pattern of a kind, in QLineEdit mask notation.
    static QString mascara(TTipo tipo);

signals:
    // The field was left and its check has run; Mensagem() holds the result.
    void exited();

protected:
    TFieldDataLink* link() const override { return m_link; }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void checkOnExit();
    // Where typing continues: the digit position after the last filled one.
    int typingPosition() const;
    void keepCaretWhereTypingWorks();

    // The bound field. The value is written by the exit check, not when the
    // table saves, so only its change notice is followed.
    TFieldDataLink* m_link;
    TTipo m_tpMatricula = TTipo::CNPJ;
    QString m_mensagem;
    // Qt may send a focus-out to a widget that never got its focus-in (when
    // another widget takes the focus back); that is no exit.
    bool m_entered = false;
};
