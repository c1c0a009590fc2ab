#include "cadastro/RegisterEntry.h"

#include "cadastro/RegisterFields.h"

namespace {
template <typename Entry> auto member(Entry& entry, const QString& field) -> decltype(&entry.idEstab)
{
    using namespace RegisterFields;
    if (field == ID_ESTAB)
        return &entry.idEstab;
    if (field == CS_CODPAG)
        return &entry.csCodPag;
    if (field == TX_DADOSCONTRIB)
        return &entry.txDadosContrib;
    if (field == TP_MAT)
        return &entry.tpMat;
    return nullptr;
}
} // namespace

QString RegisterEntry::value(const QString& field) const
{
    const QString* m = member(*this, field);
    return m ? *m : QString();
}

QString* RegisterEntry::field(const QString& name)
{
    return member(*this, name);
}

bool RegisterEntry::setValue(const QString& field, const QString& text)
{
    QString* m = member(*this, field);
    if (!m)
        return false;
    *m = text;
    return true;
}

bool RegisterEntry::operator==(const RegisterEntry& other) const
{
    return idEstab == other.idEstab && csCodPag == other.csCodPag && txDadosContrib == other.txDadosContrib
        && tpMat == other.tpMat;
}
