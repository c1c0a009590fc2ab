#pragma once

#include "cadastro/RegisterEntry.h"

#include "cadastro/RegisterFields.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <array>

// Reads the register from a client-dataset XML data packet. The packet
// may carry the engine's change log; what comes out is each entry in its
// latest version, in table order, without the deleted ones.
//
// Text is taken as the code page the file was written in: with no
// encoding declared, raw bytes and numeric character references are
// Windows-1252 code values (so &#128; is the euro sign). A document type
// declaration is refused outright, so no entity is ever expanded or fetched.
class DataPacketReader
{
public:
    // False when the data is not a sound packet holding the four text
    // fields; errorString() then says why and where.
    bool read(const QByteArray& data);
    QList<RegisterEntry> entries() const { return m_entries; }
    QList<RegisterEntry> takeEntries() { return std::move(m_entries); }
    QString errorString() const { return m_error; }

private:
    static constexpr int kStoredFields = 4;
    // A row as the packet holds it: only the fields it names, in the order
    // of the stored fields. Kept small, as a register has many thousands.
    struct Row
    {
        int state = 0;
        quint8 present = 0;
        // Values, already cut to size, the register cannot keep.
        quint8 refused = 0;
        std::array<QString, kStoredFields> values;
    };

    // Sets *bytes when the parser may read the data as it is, *text otherwise.
    bool decode(const QByteArray& data, QString* text, QByteArray* bytes);
    bool parseDataPacket();
    bool parseMetadata();
    bool parseFields();
    bool parseField();
    bool parseParams();
    bool parseRowData();
    bool parseRow();
    bool readChild(bool* found);
    bool resolveRows();
    QString attributeText(QStringView raw) const;
    bool fail(const QString& message);
    bool failAt(const QString& message);

    QBuffer m_buffer;
    QXmlStreamReader m_xml;
    // Numeric references and raw bytes are Windows-1252 code values.
    bool m_eightBit = true;
    QList<FieldDef> m_stored;
    // How the packet spells each stored field's name; empty until defined.
    std::array<QString, kStoredFields> m_attrNames;
    QList<int> m_changeLog;
    QList<Row> m_rows;
    QList<RegisterEntry> m_entries;
    QString m_error;
};
