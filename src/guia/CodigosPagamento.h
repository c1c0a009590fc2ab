#pragma once

#include "core/TCritMatricula.h"

#include <QString>
#include <QStringList>

#include <optional>

// The fixed catalogue of payment codes: three lists by the kind of
// identifier that pays with them, and the named groups the slip rules
// rest on. A code is always the four-digit text kept in CS_CODPAG.

enum class ListaCodigos {
    CNPJ,
    NIT,
    CEI,
    // CNPJ, NIT and CEI lists together, offered while no identifier is typed.
    Todos,
};

enum class GrupoCodigos {
    CodigosCNPJ,
    CodigosCEI,
    CodigosNIT,
    CodigosSomenteOutrasEntidades,
    CodigosSemInssObrigatorio,
    CodigosComOutrasEntidades,
    CodigosTrimestrais,
    CodigosIndividuaisMensais,
    CodigosIndividuaisTrimestrais,
    CodigosFnde,
    CodigosOrgaoPublicoRetencao,
    CodigosSimplesRetencao,
    CodigosAposentadoriaPorIdade,
    CodigosAposentadoriaPorIdadeTrimestrais,
    CodigosEspetaculosDesportivos,
    CodigosAcordoColetivo,
    CodigosComPisoProprio,
};

// Item texts ("2100 EMPRESAS EM GERAL - CNPJ") in the catalogue's order.
QStringList ItensLista(ListaCodigos lista);
// The list as one text, items separated by a carriage return.
QString TextoLista(ListaCodigos lista);
// The items in the order the drop-down shows them: ascending item text.
QStringList ItensOrdenados(ListaCodigos lista);
// The code an item stands for: its first four characters.
QString CodigoDoItem(const QString& item);

const QStringList& MembrosDoGrupo(GrupoCodigos grupo);
// Equality with a member on the whole code; an empty code is in no group.
bool PertenceAoGrupo(const QString& codigo, GrupoCodigos grupo);

// TP_MAT of the register: "1" CNPJ, "2" NIT, "3" CEI. Anything else maps
// to nothing, and kinds other than those three have no TP_MAT.
std::optional<TTipo> TipoDeTpMat(const QString& tpMat);
std::optional<QString> TpMatDeTipo(TTipo tipo);

// What loading the code list for a contributor changes: the list offered
// and the identifier field's kind; an empty member means "leave as it is".
struct CargaCodigosPagamento
{
    std::optional<ListaCodigos> lista;
    std::optional<TTipo> tipo;
};

// identificador is the identifier field's value text, tpMat the record's TP_MAT.
CargaCodigosPagamento CarregarCodigosPagamento(const QString& identificador, const QString& tpMat);

// The identifier kind the chosen code asks for when the payment code is
// left. Only a contributor being inserted follows the code; an existing
// one keeps its kind, as does an empty or unknown code.
std::optional<TTipo> TipoPeloCodigo(const QString& codigo, bool inserindo);
