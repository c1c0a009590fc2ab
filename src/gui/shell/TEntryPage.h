#pragma once

#include "gui/components/ValueLabel.h"
#include "guia/TDadosGPS.h"
#include "guia/ValidacaoGuia.h"

#include <QDate>
#include <QWidget>

class DataSource;
class QFrame;
class QLabel;
class TCompetenciaEdit;
class TDBComboBox;
class TDBMatricula;
class TDBMemo;
class TMoneyEdit;

// The slip entry page's content: the contributor's fields bound to the
// register row (text, payment code, identifier), the period, the amounts,
// the due date and total the page works out, and the status box. The main
// window places it under the page header and runs refresh() whenever it is
// idle; the generate step asks ValidarGuia() and then reads dados().
class TEntryPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 672;
    static constexpr int kHeight = 286;

    explicit TEntryPage(QWidget* parent = nullptr);

    // Binds the contributor text, the payment code and the identifier to the register.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_dataSource; }

    TDBMemo* edt1() const { return m_edt1; }
    ValueLabel* edt2() const { return m_edt2; }
    TDBComboBox* edt3() const { return m_edt3; }
    TCompetenciaEdit* edt4() const { return m_edt4; }
    TDBMatricula* edt5() const { return m_edt5; }
    TMoneyEdit* edt6() const { return m_edt6; }
    TMoneyEdit* edt9() const { return m_edt9; }
    TMoneyEdit* edt10() const { return m_edt10; }
    ValueLabel* edt11() const { return m_edt11; }
    QWidget* pnlInss() const { return m_pnlInss; }
    QWidget* pnlOutras() const { return m_pnlOutras; }
    QWidget* pnlJuros() const { return m_pnlJuros; }
    QFrame* shpError() const { return m_shpError; }
    QLabel* lblStatus() const { return m_lblStatus; }

    // Clears the slip under the current contributor: due date, period,
    // amounts and total; the contributor's own fields stay.
    void LimparGuia();
    // An amount field showing exactly "0,00" is emptied.
    void LimparValoresZerados();
    // Offers the payment codes of the current contributor's kind and gives
    // the identifier field that kind.
    void CarregarCodigosPagamento();

    void edt1Enter();
    void edt3Exit();
    void edt3PropertiesChange();
    void edt4Exit();
    void edt5Exit();
    void edt6PropertiesChange();
    // Takes an amount left on the clipboard (by the calculator) into the
    // clicked amount field and empties the clipboard. An amount too large
    // for the field stays there, and the notice window says why, once: the
    // next clicks leave it alone until the clipboard changes.
    void edt6Click(TMoneyEdit* sender);
    static QString mensagemGrandeDemais();

    // The keyboard's way to the payment code, which Tab passes over: the
    // focus in the code box and its list open (Alt+3, its field number).
    void abrirListaCodigos();
    // The control of a slip field, by the printed form's number; null for
    // a field the page has no control for or does not show now.
    QWidget* campo(int numero) const;

    // Shows the total in field 11, whole: set smaller when it does not fit.
    void mostrarTotal(const QString& texto);

    // Checks the slip; on failure the one message is in the notice window.
    bool ValidarGuia();
    // A check's outcome on the page: a new validation run for the status
    // box, the period step's effects on the period field and field 2, and
    // the failing rule's message in the notice window. False on failure.
    bool mostrarValidacao(const ResultadoValidacao& resultado);
    // The slip's values as the controls hold them now.
    TDadosGPS dados() const;

    // The idle refresh of the page: the identifier only while inserting,
    // the amount panels by the code and the due date, the total, the status
    // box. Sets only what differs, so it may run at every idle moment.
    void refresh(bool inserting, const QDate& today);

signals:
    // A validation run began: the status box is to be cleared a while later.
    void validacaoIniciada();
    // The status text was clicked.
    void lblStatusClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QLabel* makeLabel(const QString& text, const char* name, QWidget* parent);
    QWidget* makeMoneyPanel(const char* panelName, const QString& label, const char* labelName,
        const char* fieldName, TMoneyEdit** field, int top);
    ValueLabel* makeReadOnlyBox(const char* name, Qt::Alignment alignment, int top);
    bool inserindo() const;
    // Field 2 and why it is not the day the law names (empty: it is).
    void mostrarVencimento(const QString& vencimento, const QString& explicacao);

    DataSource* m_dataSource = nullptr;
    TDBMemo* m_edt1 = nullptr;
    ValueLabel* m_edt2 = nullptr;
    QString m_descricaoVencimento;
    TDBComboBox* m_edt3 = nullptr;
    TCompetenciaEdit* m_edt4 = nullptr;
    TDBMatricula* m_edt5 = nullptr;
    TMoneyEdit* m_edt6 = nullptr;
    TMoneyEdit* m_edt9 = nullptr;
    TMoneyEdit* m_edt10 = nullptr;
    ValueLabel* m_edt11 = nullptr;
    QFont m_fonteTotal;
    QWidget* m_pnlInss = nullptr;
    QWidget* m_pnlOutras = nullptr;
    QWidget* m_pnlJuros = nullptr;
    QFrame* m_shpError = nullptr;
    QLabel* m_lblStatus = nullptr;
    // The clipboard text of the last transfer refused as too large.
    QString m_transporteRecusado;
};
