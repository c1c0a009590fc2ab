#include "cadastro/RegisterOperations.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"

const QString RegisterOperations::confirmaExclusao = QStringLiteral("Confirma a exclusão do item?");

RegisterOperations::RegisterOperations(ClientDataSet* table)
    : m_table(table)
{
}

bool RegisterOperations::inserir()
{
    return m_table->insert();
}

bool RegisterOperations::excluir(const std::function<bool(const QString& question)>& pergunta)
{
    if (!pergunta(confirmaExclusao))
        return false;
    return m_table->deleteCurrent();
}

bool RegisterOperations::post()
{
    return m_table->post();
}

void RegisterOperations::cancel()
{
    m_table->cancel();
}

void RegisterOperations::selecionar()
{
    if (m_table->state() == DataSet::State::Edit)
        m_table->post();
    else if (m_table->state() == DataSet::State::Insert)
        m_table->cancel();
}

void RegisterOperations::gerarValido()
{
    m_table->post();
}

void RegisterOperations::sair()
{
    m_table->cancel();
}

void RegisterOperations::fecharDeFora()
{
    m_table->checkBrowseMode();
}

void RegisterOperations::ClientDataSetBeforePost(const QString& tpMatDoCampo)
{
    if (!tpMatDoCampo.isEmpty())
        m_table->setFieldText(RegisterFields::TP_MAT, tpMatDoCampo);
}

RegisterOperations::Disponibilidade RegisterOperations::disponibilidade(
    bool gridHasSelectedRow, bool gridGrouped) const
{
    Disponibilidade d;
    const bool editing = m_table->isEditing();
    const bool notAtEnd = !m_table->isEmpty();
    d.actPost = editing;
    d.actCancel = editing;
    d.actInserir = !editing;
    d.actEditar = notAtEnd && gridHasSelectedRow;
    d.actExcluir = d.actEditar && !editing;
    d.actRetrair = notAtEnd && gridGrouped;
    d.actExpandir = d.actRetrair;
    d.edt5 = m_table->state() == DataSet::State::Insert;
    return d;
}
