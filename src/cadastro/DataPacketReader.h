#pragma once

#include "cadastro/RegisterEntry.h"

#include "cadastro/RegisterFields.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <array>
#include <memory>

class QIODevice;

// Reads the register from a client-dataset XML data packet. The packet
// may carry the engine's change log; what comes out is each entry in its
// latest version, in table order, without the deleted ones.
//
// Text is taken as the code page the file was written in: with no
// encoding declared, raw bytes and numeric character references are
// Windows-1252 code values (so &#128; is the euro sign). A document type
// declaration is refused outright, so no entity is ever expanded or fetched.
//
// The parser reads the data piece by piece, each piece turned into UTF-8 as
// it goes: besides the data itself and the entries, reading holds no more
// than a few pieces of it, whatever the file's size and code page.
class DataPacketReader
{
public:
    DataPacketReader();
    ~DataPacketReader();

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

    // The data as the parser reads it, piece by piece.
    std::unique_ptr<QIODevice> m_source;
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
