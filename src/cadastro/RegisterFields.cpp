#include "cadastro/RegisterFields.h"

namespace RegisterFields {

const QList<FieldDef>& all()
{
    // CS_CODPAG is declared 6 wide but held at 4: the cut turns a picked
    // "2100 EMPRESAS ..." list entry into the bare code.
    static const QList<FieldDef> fields = {
        { ID_ESTAB, 14, 14, QStringLiteral("Identificação"), 14, false },
        { CS_CODPAG, 6, 4, QStringLiteral("Cód. Pgto."), 4, false },
        { TX_DADOSCONTRIB, 200, 200, QStringLiteral("Dados do Contribuinte"), 200, false },
        { TP_MAT, 1, 1, QStringLiteral("Tipo"), 1, false },
        { ID_ESTAB_FMT, 0, 20, QStringLiteral("Identificação"), 20, true },
        { TX_DADOS_FMT, 0, 20, QStringLiteral("Dados do Contribuinte"), 20, true },
    };
    return fields;
}

QList<FieldDef> stored()
{
    QList<FieldDef> result;
    for (const FieldDef& def : all()) {
        if (!def.calculated)
            result.append(def);
    }
    return result;
}

const FieldDef* find(const QString& name)
{
    for (const FieldDef& def : all()) {
        if (def.name == name)
            return &def;
    }
    return nullptr;
}

} // namespace RegisterFields
