#pragma once

#include <QList>
#include <QString>

// The register's fields: four stored in the file, two worked out for the list.
struct FieldDef
{
    QString name;
    // Width declared in the file; 0 for a calculated field.
    int definitionWidth;
    // What the program holds: every write is cut to this many characters.
    int size;
    QString displayLabel;
    // Characters a bound control shows; usually the size.
    int displayWidth;
    bool calculated;
};

namespace RegisterFields {

inline const QString ID_ESTAB = QStringLiteral("ID_ESTAB");
inline const QString CS_CODPAG = QStringLiteral("CS_CODPAG");
inline const QString TX_DADOSCONTRIB = QStringLiteral("TX_DADOSCONTRIB");
inline const QString TP_MAT = QStringLiteral("TP_MAT");
inline const QString ID_ESTAB_FMT = QStringLiteral("ID_ESTAB_FMT");
inline const QString TX_DADOS_FMT = QStringLiteral("TX_DADOS_FMT");

// Stored fields first, in file order, then the calculated ones.
const QList<FieldDef>& all();
// The four stored fields in file order.
QList<FieldDef> stored();
// nullptr for an unknown name. Names compare exactly.
const FieldDef* find(const QString& name);

} // namespace RegisterFields
