#include "cadastro/RegisterCalcFields.h"

#include "cadastro/RegisterFields.h"
#include "guia/RegrasCampos.h"

namespace {
int calcSize(const QString& field)
{
    return RegisterFields::find(field)->size;
}
} // namespace

QString PrimeiraLinhaDados(const QString& txDadosContrib)
{
    const int cr = txDadosContrib.indexOf(QLatin1Char('\r'));
    const QString line = cr < 0 ? txDadosContrib : txDadosContrib.left(cr);
    return line.left(calcSize(RegisterFields::TX_DADOS_FMT));
}

CamposCalculados ClientDataSetCalcFields(const RegisterEntry& row)
{
    return { FormatarIdEstab(row.idEstab, row.tpMat).left(calcSize(RegisterFields::ID_ESTAB_FMT)),
        PrimeiraLinhaDados(row.txDadosContrib) };
}
