#include "cadastro/DataPacketWriter.h"

#include "cadastro/RegisterFields.h"
#include "core/Windows1252.h"

#include <QIODevice>

QByteArray DataPacketWriter::toPacket(const QList<RegisterEntry>& entries)
{
    m_error.clear();
    const QList<FieldDef> fields = RegisterFields::stored();

    QByteArray out;
    out += "<?xml version=\"1.0\" standalone=\"yes\"?>\n";
    out += "<DATAPACKET Version=\"2.0\">\n<METADATA>\n<FIELDS>\n";
    for (const FieldDef& def : fields) {
        out += "<FIELD attrname=\"" + def.name.toLatin1() + "\" fieldtype=\"string\" WIDTH=\""
            + QByteArray::number(def.definitionWidth) + "\"/>\n";
    }
    out += "</FIELDS>\n<PARAMS/>\n</METADATA>\n<ROWDATA>\n";
    // Each attribute's opening, made once: ` NAME="`.
    QList<QByteArray> openings;
    for (const FieldDef& def : fields)
        openings << ' ' + def.name.toLatin1() + "=\"";
    // About what a typical entry takes, so the buffer seldom grows.
    out.reserve(out.size() + entries.size() * 256);
    for (const RegisterEntry& entry : entries) {
        out += "<ROW";
        for (int i = 0; i < fields.size(); ++i) {
            const QString value = entry.value(fields.at(i).name);
            if (!value.isEmpty() && !appendAttribute(&out, fields.at(i).name, openings.at(i), value))
                return QByteArray();
        }
        out += "/>\n";
    }
    out += "</ROWDATA>\n</DATAPACKET>\n";
    return out;
}

qint64 DataPacketWriter::maxPacketSize(int entries)
{
    constexpr int kLongestReference = 6;
    const qint64 empty = DataPacketWriter().toPacket({}).size();
    // "<ROW", then ` NAME="`, the value and `"` for each field, then "/>\n".
    qint64 row = 4 + 3;
    for (const FieldDef& def : RegisterFields::stored())
        row += 1 + def.name.size() + 2 + qint64(def.size) * kLongestReference + 1;
    return empty + qint64(entries) * row;
}

bool DataPacketWriter::write(QIODevice* device, const QList<RegisterEntry>& entries)
{
    const QByteArray packet = toPacket(entries);
    if (packet.isEmpty())
        return false;
    if (device->write(packet) != packet.size()) {
        m_error = device->errorString();
        return false;
    }
    return true;
}

bool DataPacketWriter::appendAttribute(
    QByteArray* out, const QString& name, const QByteArray& opening, const QString& value)
{
    *out += opening;
    for (const QChar c : value) {
        // Plain ASCII goes as it is; most text is nothing else.
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '&' && u != '<' && u != '>' && u != '"') {
            out->append(char(u));
            continue;
        }
        uchar code = 0;
        if (!Windows1252::fromUnicode(c, &code)) {
            m_error = QStringLiteral("%1 holds the character U+%2, which the file cannot hold")
                          .arg(name)
                          .arg(c.unicode(), 4, 16, QLatin1Char('0'));
            return false;
        }
        switch (code) {
        case '&':
            *out += "&amp;";
            break;
        case '<':
            *out += "&lt;";
            break;
        case '>':
            *out += "&gt;";
            break;
        case '"':
            *out += "&quot;";
            break;
        default:
            if (code >= 0x20 && code < 0x7F)
                *out += char(code);
            else {
                const char reference[] = { '&', '#', char('0' + code / 100), char('0' + code / 10 % 10),
                    char('0' + code % 10), ';' };
                out->append(reference, sizeof reference);
            }
        }
    }
    *out += '"';
    return true;
}
