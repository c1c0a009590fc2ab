#pragma once

#include "cadastro/RegisterEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// Writes the register as a client-dataset XML data packet in its 8-bit
// form: pure ASCII, every other character and every line break as a
// numeric reference to its Windows-1252 code value, the four field
// definitions, one ROW per entry with an attribute per field that has a
// value. No change log: the packet holds the entries as they are.
class DataPacketWriter
{
public:
    // False, with nothing written, when a value holds a character the code
    // page cannot hold; false when the device refuses the data.
    bool write(QIODevice* device, const QList<RegisterEntry>& entries);
    // The whole packet; empty with errorString() when a value cannot be written.
    QByteArray toPacket(const QList<RegisterEntry>& entries);
    QString errorString() const { return m_error; }

    // The size of the longest packet of that many entries: every field full
    // and every character written as the longest reference ("&#233;", "&quot;").
    static qint64 maxPacketSize(int entries);

private:
    // opening is ` NAME="`, made once per field.
    bool appendAttribute(
        QByteArray* out, const QString& name, const QByteArray& opening, const QString& value);

    QString m_error;
};
