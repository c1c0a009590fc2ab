#pragma once

#include <QString>

// One contributor as stored: the four stored fields. An empty text is a
// field without a value.
struct RegisterEntry
{
    QString idEstab;
    QString csCodPag;
    QString txDadosContrib;
    QString tpMat;

    // By stored field name; empty for any other name.
    QString value(const QString& field) const;
    // False for a name that is not a stored field.
    bool setValue(const QString& field, const QString& text);
    // The field itself; nullptr for a name that is not a stored field.
    QString* field(const QString& name);

    bool operator==(const RegisterEntry& other) const;
    bool operator!=(const RegisterEntry& other) const { return !(*this == other); }
};
