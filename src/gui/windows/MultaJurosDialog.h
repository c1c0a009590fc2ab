#pragma once

#include "cadastro/ArquivoSelic.h"
#include "cadastro/AtualizacaoSelic.h"
#include "cadastro/ImportacaoSelic.h"
#include "core/Money.h"
#include "guia/MultaJuros.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Field 10 of a late slip worked out for a payment day: the day (today
// unless changed; a day past refused, a day the banks are closed pointed
// out), the base, the fine and the interest line by line, their sum. "Usar
// este valor" hands the sum over. When the SELIC table lacks a month it
// names the months and offers, instead of a figure, the update from the
// Banco Central, an import from a file and typing the first missing month.
// The rules are MultaJuros'; this window only shows them.
class MultaJurosDialog : public QDialog
{
    Q_OBJECT

public:
    struct Guia
    {
        Money base; // fields 6 + 9
        int competencia = 0; // year * 100 + month
        QDate vencimento;
        // The register file: the user's SELIC table is beside it.
        QString arquivoCadastro;
    };

    explicit MultaJurosDialog(const Guia& guia, QWidget* parent = nullptr);

    // The last outcome shown; nothing while the day has changed since.
    const std::optional<MultaJuros>& calculo() const { return m_calculo; }
    // The update in use, for its time limit.
    AtualizacaoSelic* atualizacao() { return &m_atualizacao; }

    void calcular();
    void usarValor();
    void atualizarTaxas();
    void importarTaxas();
    void gravarTaxaDigitada();

signals:
    // The sum the user chose for field 10.
    void valorEscolhido(Money valor);

private:
    void build();
    void mostrar(const MultaJuros& calculo);
    void limparResultado();
    void guardar(const ImportacaoSelic& taxas);
    void taxasAtualizadas();

    Guia m_guia;
    ArquivoSelic m_arquivo;
    AtualizacaoSelic m_atualizacao;
    std::optional<MultaJuros> m_calculo;

    QDateEdit* m_edtPagamento = nullptr;
    QLabel* m_lblAviso = nullptr;
    QLabel* m_lblBase = nullptr;
    QLabel* m_lblMulta = nullptr;
    QLabel* m_lblJuros = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblFalta = nullptr;
    QWidget* m_pnlTaxas = nullptr;
    QPushButton* m_btnAtualizar = nullptr;
    QPushButton* m_btnImportar = nullptr;
    QLabel* m_lblTaxaDigitada = nullptr;
    QLineEdit* m_edtTaxa = nullptr;
    QLabel* m_lblPorcento = nullptr;
    QPushButton* m_btnGravarTaxa = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btnCalcular = nullptr;
    QPushButton* m_btnUsar = nullptr;
};
