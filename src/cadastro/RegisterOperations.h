#pragma once

#include <QString>

#include <functional>

class ClientDataSet;

// What the register's actions do to a pending change, and when they are
// available. The main window's action handlers call these and do the page
// steps themselves.
class RegisterOperations
{
public:
    // The question of actExcluir.
    static const QString confirmaExclusao;

    struct Disponibilidade
    {
        bool actPost = false;
        bool actCancel = false;
        bool actInserir = false;
        bool actEditar = false;
        bool actExcluir = false;
        bool actRetrair = false;
        bool actExpandir = false;
        // The identifier field: an identifier is typed only for a new entry.
        bool edt5 = false;
    };

    explicit RegisterOperations(ClientDataSet* table);

    // actInserir: a new empty entry before the current one.
    bool inserir();
    // actExcluir: asks confirmaExclusao; on Yes deletes the current entry.
    // True when an entry was deleted.
    bool excluir(const std::function<bool(const QString& question)>& pergunta);
    // actPost: saves the pending change (before- and after-save run).
    bool post();
    // actCancel: drops the pending change.
    void cancel();
    // actSelecionar, before going back to the list: an edited entry is
    // saved, a new one is dropped.
    void selecionar();
    // actGerar with a slip that passed validation: the pending change, new
    // or edited, is saved. (A slip that fails leaves it pending: nothing to do.)
    void gerarValido();
    // actSair answered Yes: the pending change is dropped.
    void sair();
    // The window closed from outside the program: the pending change is
    // saved when a field of it was written, dropped otherwise.
    void fecharDeFora();

    // The before-save rule, for the table's beforePost signal: TP_MAT takes
    // the code of the identifier field's kind ("1" CNPJ, "2" NIT, "3" CEI,
    // as TpMatDeTipo gives it); without one (empty) TP_MAT stays as it is.
    void ClientDataSetBeforePost(const QString& tpMatDoCampo);

    // Availability of the register's actions at idle time.
    Disponibilidade disponibilidade(bool gridHasSelectedRow, bool gridGrouped) const;

private:
    ClientDataSet* m_table;
};
