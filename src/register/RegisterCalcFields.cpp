#include "register/RegisterCalcFields.h"

#include "register/RegisterFields.h"

namespace {
int calcSize(const QString& field)
{
    return RegisterFields::find(field)->size;
}
} // namespace

QString FormatarIdEstab(const QString& idEstab, const QString& tpMat)
{
    if (tpMat.isEmpty())
        return QString();
    QString pattern;
    switch (tpMat.at(0).unicode()) {
    case '1':
        pattern = QStringLiteral("99.999.999/9999-99");
        break;
    case '2':
        pattern = QStringLiteral("9.999.999.999-9");
        break;
    case '3':
        pattern = QStringLiteral("99.999.99999/99");
        break;
    default:
        return QString();
    }

    QString result;
    int next = 0;
    for (const QChar p : pattern) {
        if (p == QLatin1Char('9'))
            result.append(next < idEstab.size() ? idEstab.at(next++) : QLatin1Char(' '));
        else
            result.append(p);
    }
    result.append(idEstab.mid(next));
    return result.left(calcSize(RegisterFields::ID_ESTAB_FMT));
}

QString PrimeiraLinhaDados(const QString& txDadosContrib)
{
    const int cr = txDadosContrib.indexOf(QLatin1Char('\r'));
    const QString line = cr < 0 ? txDadosContrib : txDadosContrib.left(cr);
    return line.left(calcSize(RegisterFields::TX_DADOS_FMT));
}

CamposCalculados ClientDataSetCalcFields(const RegisterEntry& row)
{
    return { FormatarIdEstab(row.idEstab, row.tpMat), PrimeiraLinhaDados(row.txDadosContrib) };
}
