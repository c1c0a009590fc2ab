#include "cadastro/DataPacketReader.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"
#include "cadastro/RegisterLimits.h"
#include "core/Windows1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>

namespace {
const int kRowStateOriginal = 1;
const int kRowStateDeleted = 2;
const int kRowStateInserted = 4;
const int kRowStateModified = 8;
const int kRowStateDetailUpdates = 64;
const int kKnownRowStates
    = kRowStateOriginal | kRowStateDeleted | kRowStateInserted | kRowStateModified | kRowStateDetailUpdates;

bool parseRowState(QStringView text, int* state)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || (value & ~kKnownRowStates) != 0)
        return false;
    *state = value;
    return true;
}
bool hasNonAscii(const QByteArray& bytes)
{
    // Eight bytes at a time and no early exit, so the compiler can widen it.
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    quint64 bits = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, sizeof word);
        bits |= word;
    }
    for (; i < n; ++i)
        bits |= uchar(p[i]);
    return (bits & 0x8080808080808080ULL) != 0;
}

// ASCII bytes that every encoding the parser may guess reads the same way:
// no NUL (a NUL could make it guess UTF-16), and no encoding declared.
bool parserReadsAsciiAsIs(const QByteArray& body)
{
    if (std::memchr(body.constData(), 0, size_t(body.size())))
        return false;
    if (!body.startsWith("<?xml"))
        return true;
    const qsizetype end = body.indexOf("?>");
    return end >= 0 && !body.left(end).contains("encoding");
}

// The parser takes a few hundred nanoseconds for each numeric reference, and
// a register of accented names is mostly references. Those of the upper half
// of the code page (&#128; to &#255;) become the UTF-8 bytes of the same
// character number, which the parser, reading UTF-8 when no encoding is
// declared, turns into the very character the reference stood for. Where a
// reference means nothing (a comment, a CDATA section) the packet is refused
// for other reasons either way. Anything else stays as it is: lower
// references keep line breaks in values from the parser's normalisation.
QByteArray resolveCodePageReferences(const QByteArray& ascii)
{
    const char* p = ascii.constData();
    const char* const end = p + ascii.size();
    // Never longer than the input: six bytes become two.
    QByteArray out(ascii.size(), Qt::Uninitialized);
    char* o = out.data();
    bool changed = false;
    while (p < end) {
        const char* amp = static_cast<const char*>(std::memchr(p, '&', size_t(end - p)));
        const char* stop = amp ? amp : end;
        std::memcpy(o, p, size_t(stop - p));
        o += stop - p;
        p = stop;
        if (!amp)
            break;
        // Exactly three digits and a semicolon: what this program writes.
        const bool reference = end - p >= 6 && p[1] == '#' && p[5] == ';' && p[2] >= '0' && p[2] <= '9'
            && p[3] >= '0' && p[3] <= '9' && p[4] >= '0' && p[4] <= '9';
        const int code = reference ? (p[2] - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0') : 0;
        if (code >= 0x80 && code <= 0xFF) {
            *o++ = char(0xC0 | (code >> 6));
            *o++ = char(0x80 | (code & 0x3F));
            p += 6;
            changed = true;
        } else {
            *o++ = *p++;
        }
    }
    if (!changed)
        return ascii;
    out.truncate(o - out.data());
    return out;
}

bool decodeUtf8(const QByteArray& bytes, QString* text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}
// QXmlStreamReader compares each attribute with every earlier one of its
// element, so a row with tens of thousands of them takes minutes to read. No
// element of a data packet needs more than a handful.
char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    return uchar(c);
}

struct TagScan
{
    bool tooManyAttributes = false;
    // Counting the tags bounds the rows the packet can hold.
    qsizetype tags = 0;
    qsizetype longestValue = 0;
};

template <typename Text> TagScan scanTags(const Text& text)
{
    constexpr int kMaxAttributes = 256;
    TagScan scan;
    bool inTag = false;
    char16_t quote = 0;
    qsizetype valueLength = 0;
    int count = 0;
    for (const auto ch : text) {
        const char16_t c = unit(ch);
        if (!inTag) {
            if (c == '<') {
                inTag = true;
                count = 0;
                ++scan.tags;
            }
        } else if (quote != 0) {
            if (c == quote) {
                quote = 0;
                scan.longestValue = qMax(scan.longestValue, valueLength);
            } else {
                ++valueLength;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            valueLength = 0;
        } else if (c == '=') {
            if (++count > kMaxAttributes) {
                scan.tooManyAttributes = true;
                return scan;
            }
        } else if (c == '>') {
            inTag = false;
        }
    }
    return scan;
}
} // namespace

bool DataPacketReader::read(const QByteArray& data)
{
    m_stored = RegisterFields::stored();
    Q_ASSERT(m_stored.size() == kStoredFields);
    m_attrNames.fill(QString());
    m_changeLog.clear();
    m_rows.clear();
    m_entries.clear();
    m_error.clear();

    QString text;
    QByteArray bytes;
    if (!decode(data, &text, &bytes))
        return false;
    const TagScan scan = bytes.isNull() ? scanTags(text) : scanTags(bytes);
    if (scan.tooManyAttributes)
        return fail(QStringLiteral("an element with more attributes than a data packet has"));
    // Refused before the parser spends seconds and gigabytes on them. Each
    // row may take an opening and a closing tag; the rest of a packet is a
    // few dozen.
    constexpr qsizetype kOtherTags = 1000;
    if (scan.tags > 2 * qsizetype(RegisterLimits::kMaxRows) + kOtherTags)
        return fail(QStringLiteral("more elements than a register file holds"));
    if (scan.longestValue > RegisterLimits::kMaxAttributeBytes)
        return fail(QStringLiteral("an attribute longer than any of a data packet"));
    const qsizetype tags = scan.tags;
    // Growing the row list copies it again and again on a large register. A
    // real row takes far more than 40 bytes, so a file of tiny tags gets no
    // more room than its size allows.
    m_rows.reserve(qMin(tags, data.size() / 40));
    m_xml.clear();
    m_buffer.close();
    // Text handed over as a string is parsed in the parser's encoding
    // whatever the declaration says. Bytes go through a device, which the
    // parser reads piece by piece: given a large register whole, it decodes
    // all of it at once and takes more than its share of the time.
    if (bytes.isNull()) {
        m_xml.addData(text);
    } else {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_buffer);
    }

    bool sawRoot = false;
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // The parser itself refuses a second root element.
            if (m_xml.name() != QLatin1String("DATAPACKET"))
                return failAt(QStringLiteral("the root element is not DATAPACKET"));
            if (!parseDataPacket())
                return false;
            sawRoot = true;
            break;
        case QXmlStreamReader::DTD:
            return failAt(QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::EntityReference:
            return failAt(QStringLiteral("unresolved entity reference"));
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                return failAt(QStringLiteral("text outside the data packet"));
            break;
        case QXmlStreamReader::Invalid:
            return failAt(m_xml.errorString());
        default:
            break;
        }
    }
    if (m_xml.hasError())
        return failAt(m_xml.errorString());
    if (!sawRoot)
        return fail(QStringLiteral("no data packet"));
    return resolveRows();
}

bool DataPacketReader::decode(const QByteArray& data, QString* text, QByteArray* bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return fail(QStringLiteral("UTF-16 text is not a data packet of this program"));

    bool utf8 = data.startsWith(utf8Bom);
    const QByteArray body = utf8 ? data.mid(utf8Bom.size()) : data;

    // The declaration, when there is one, says how to read the bytes; the
    // engine's 8-bit packets name no encoding.
    static const QRegularExpression declaration(
        QStringLiteral("^<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(body.left(256)));
    if (match.hasMatch()) {
        const QString encoding = match.captured(1).toLower();
        if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8")) {
            utf8 = true;
        } else if (encoding == QLatin1String("windows-1252") || encoding == QLatin1String("cp1252")
            || encoding == QLatin1String("iso-8859-1") || encoding == QLatin1String("latin1")
            || encoding == QLatin1String("us-ascii")) {
            if (utf8)
                return fail(QStringLiteral("a UTF-8 mark on a file declared %1").arg(encoding));
        } else {
            return fail(QStringLiteral("unknown encoding %1").arg(encoding));
        }
    }

    m_eightBit = !utf8;
    if (m_eightBit) {
        // What this program writes is plain ASCII, with references for the
        // rest: the parser takes that as it is, and the decoded copy of a
        // large register is never made.
        const bool ascii = !hasNonAscii(body);
        if (ascii && parserReadsAsciiAsIs(body)) {
            *bytes = resolveCodePageReferences(body);
            return true;
        }
        // A file mended in a text editor may come back in UTF-8 without
        // saying so. Text in the code page is practically never valid UTF-8
        // (an accented letter would have to be followed by symbols such as
        // "©"), so such bytes are read as UTF-8; references keep their
        // meaning as code values.
        if (ascii || !decodeUtf8(body, text))
            *text = Windows1252::decode(body);
        return true;
    }
    if (!decodeUtf8(body, text))
        return fail(QStringLiteral("invalid UTF-8 text"));
    return true;
}

// Steps to the next child element of the current one. *found is false at
// the end of the current element. Only blank text may stand between.
bool DataPacketReader::readChild(bool* found)
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            *found = true;
            return true;
        case QXmlStreamReader::EndElement:
            *found = false;
            return true;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                return failAt(QStringLiteral("unexpected text"));
            break;
        case QXmlStreamReader::EntityReference:
            return failAt(QStringLiteral("unresolved entity reference"));
        case QXmlStreamReader::Invalid:
            return failAt(m_xml.errorString());
        default:
            break;
        }
    }
    return failAt(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("unexpected end of the file"));
}

bool DataPacketReader::parseDataPacket()
{
    bool seenMetadata = false;
    bool seenRowData = false;
    bool found = false;
    while (readChild(&found) && found) {
        if (m_xml.name() == QLatin1String("METADATA") && !seenMetadata && !seenRowData) {
            seenMetadata = true;
            if (!parseMetadata())
                return false;
        } else if (m_xml.name() == QLatin1String("ROWDATA") && seenMetadata && !seenRowData) {
            seenRowData = true;
            if (!parseRowData())
                return false;
        } else {
            return failAt(QStringLiteral("unexpected element %1 in DATAPACKET").arg(m_xml.name()));
        }
    }
    if (m_xml.hasError() || !m_error.isEmpty())
        return false;
    if (!seenMetadata)
        return fail(QStringLiteral("no METADATA"));
    if (!seenRowData)
        return fail(QStringLiteral("no ROWDATA"));
    return true;
}

bool DataPacketReader::parseMetadata()
{
    bool seenFields = false;
    bool seenParams = false;
    bool found = false;
    while (readChild(&found) && found) {
        if (m_xml.name() == QLatin1String("FIELDS") && !seenFields) {
            seenFields = true;
            if (!parseFields())
                return false;
        } else if (m_xml.name() == QLatin1String("PARAMS") && !seenParams) {
            seenParams = true;
            if (!parseParams())
                return false;
        } else if (m_xml.name() == QLatin1String("FIELDS") || m_xml.name() == QLatin1String("PARAMS")) {
            return failAt(QStringLiteral("second %1").arg(m_xml.name()));
        } else {
            // Other metadata (indexes and the like) does not concern the register.
            m_xml.skipCurrentElement();
        }
    }
    if (!m_error.isEmpty())
        return false;
    if (!seenFields)
        return fail(QStringLiteral("no FIELDS"));
    for (int i = 0; i < kStoredFields; ++i) {
        if (m_attrNames[i].isEmpty())
            return fail(QStringLiteral("the field %1 is missing").arg(m_stored.at(i).name));
    }
    return true;
}

bool DataPacketReader::parseFields()
{
    bool found = false;
    while (readChild(&found) && found) {
        if (m_xml.name() != QLatin1String("FIELD"))
            return failAt(QStringLiteral("unexpected element %1 in FIELDS").arg(m_xml.name()));
        if (!parseField())
            return false;
    }
    return m_error.isEmpty();
}

bool DataPacketReader::parseField()
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    const QString attrName = attributes.value(QLatin1String("attrname")).toString();
    if (attrName.isEmpty())
        return failAt(QStringLiteral("a FIELD without attrname"));
    // The engine finds fields by name whatever their case.
    for (int i = 0; i < kStoredFields; ++i) {
        const FieldDef& def = m_stored.at(i);
        if (attrName.compare(def.name, Qt::CaseInsensitive) != 0)
            continue;
        if (!m_attrNames[i].isEmpty())
            return failAt(QStringLiteral("the field %1 is defined twice").arg(def.name));
        const QString type = attributes.value(QLatin1String("fieldtype")).toString().toLower();
        if (type != QLatin1String("string") && type != QLatin1String("string.uni"))
            return failAt(QStringLiteral("the field %1 is of type %2, not text").arg(def.name, type));
        m_attrNames[i] = attrName;
    }
    // Field parameters and the definitions of nested tables are of no use here.
    m_xml.skipCurrentElement();
    return !m_xml.hasError() || failAt(m_xml.errorString());
}

bool DataPacketReader::parseParams()
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    if (attributes.hasAttribute(QLatin1String("CHANGE_LOG"))) {
        // Taken number by number: a list of strings for millions of them
        // would take gigabytes.
        const QStringView log = attributes.value(QLatin1String("CHANGE_LOG"));
        const auto eachNumber = [&log](const auto& take) {
            qsizetype at = 0;
            while (at < log.size()) {
                if (log.at(at).isSpace()) {
                    ++at;
                    continue;
                }
                qsizetype end = at;
                while (end < log.size() && !log.at(end).isSpace())
                    ++end;
                if (!take(log.mid(at, end - at)))
                    return false;
                at = end;
            }
            return true;
        };
        qsizetype count = 0;
        if (!eachNumber([&count](QStringView) { return ++count <= RegisterLimits::kMaxChangeLogNumbers; }))
            return failAt(QStringLiteral("a change log longer than a register file holds"));
        if (count % 3 != 0)
            return failAt(QStringLiteral("the change log is not made of triples"));
        m_changeLog.reserve(count);
        QStringView wrong;
        if (!eachNumber([this, &wrong](QStringView number) {
                bool ok = false;
                const int value = number.toInt(&ok);
                if (!ok || value < 0) {
                    wrong = number;
                    return false;
                }
                m_changeLog.append(value);
                return true;
            }))
            return failAt(QStringLiteral("the change log holds %1").arg(wrong));
    }
    m_xml.skipCurrentElement();
    return !m_xml.hasError() || failAt(m_xml.errorString());
}

bool DataPacketReader::parseRowData()
{
    bool found = false;
    while (readChild(&found) && found) {
        if (m_xml.name() != QLatin1String("ROW"))
            return failAt(QStringLiteral("unexpected element %1 in ROWDATA").arg(m_xml.name()));
        if (m_rows.size() >= RegisterLimits::kMaxRows)
            return failAt(QStringLiteral("more rows than a register file holds"));
        if (!parseRow())
            return false;
    }
    return m_error.isEmpty();
}

bool DataPacketReader::parseRow()
{
    Row row;
    // The parser has refused an attribute named twice, so one pass finds all.
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (name == QLatin1String("RowState")) {
            if (!parseRowState(attribute.value(), &row.state))
                return failAt(QStringLiteral("invalid RowState"));
            continue;
        }
        for (int i = 0; i < kStoredFields; ++i) {
            if (name == m_attrNames[i]) {
                // Cut and checked while the text is fresh in the cache; on a
                // large register a later pass would read it from memory.
                QString& value = row.values[i];
                value = attributeText(attribute.value());
                if (value.size() > m_stored.at(i).size)
                    value.truncate(m_stored.at(i).size);
                if (!ClientDataSet::acceptsText(value))
                    row.refused |= quint8(1u << i);
                row.present |= quint8(1u << i);
                break;
            }
        }
    }
    bool found = false;
    // Rows of nested tables would be lost on the next save: refuse them.
    if (!readChild(&found))
        return false;
    if (found)
        return failAt(QStringLiteral("a ROW with content"));
    m_rows.append(std::move(row));
    return true;
}

QString DataPacketReader::attributeText(QStringView raw) const
{
    QString text = raw.toString();
    if (m_eightBit) {
        for (QChar& c : text) {
            if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
                c = Windows1252::toUnicode(uchar(c.unicode()));
        }
    }
    return text;
}

bool DataPacketReader::resolveRows()
{
    // Rows are numbered from 1 in document order. Each change-log triple
    // names a row and, for a change, the row holding the version it
    // replaces. Newer versions always stand later in the packet, so a
    // triple's larger number is the newer row whichever order it lists them.
    const int count = m_rows.size();
    QList<int> previous(count + 1, 0);
    QList<int> next(count + 1, 0);
    QList<int> flags(count + 1, 0);
    for (int i = 1; i <= count; ++i)
        flags[i] = m_rows.at(i - 1).state;

    for (int t = 0; t + 2 < m_changeLog.size(); t += 3) {
        const int a = m_changeLog.at(t);
        const int b = m_changeLog.at(t + 1);
        const int state = m_changeLog.at(t + 2);
        if (a > count || b > count)
            return fail(QStringLiteral("the change log names row %1 of %2").arg(qMax(a, b)).arg(count));
        if ((state & ~kKnownRowStates) != 0)
            return fail(QStringLiteral("the change log holds the state %1").arg(state));
        const int row = qMax(a, b);
        if (row == 0)
            continue;
        flags[row] |= state;
        const int older = qMin(a, b);
        if (older == 0 || older == row)
            continue;
        if (previous[row] != 0 && previous[row] != older)
            return fail(QStringLiteral("row %1 replaces two versions").arg(row));
        if (next[older] != 0 && next[older] != row)
            return fail(QStringLiteral("row %1 is replaced twice").arg(older));
        previous[row] = older;
        next[older] = row;
    }

    for (int i = 1; i <= count; ++i) {
        if ((flags[i] & kRowStateModified) && previous[i] == 0)
            return fail(QStringLiteral("row %1 is a change without the version it replaces").arg(i));
    }

    m_entries.reserve(count);
    for (int root = 1; root <= count; ++root) {
        if (previous[root] != 0)
            continue;
        // A later version's value stands; a field it does not name keeps
        // the earlier one.
        // Each row belongs to one chain of versions, so its values can be
        // moved out: no second copy of a large register's text.
        std::array<QString*, kStoredFields> values {};
        quint8 refused = 0;
        bool deleted = false;
        for (int version = root; version != 0; version = next[version]) {
            Row& row = m_rows[version - 1];
            for (int i = 0; i < kStoredFields; ++i) {
                const quint8 bit = quint8(1u << i);
                if (row.present & bit) {
                    values[i] = &row.values[i];
                    refused = quint8((refused & ~bit) | (row.refused & bit));
                }
            }
            deleted = deleted || (flags[version] & kRowStateDeleted);
        }
        if (deleted)
            continue;
        if (refused)
            return fail(QStringLiteral("row %1 holds a character the register cannot keep").arg(root));
        if (m_entries.size() >= RegisterLimits::kMaxEntries)
            return fail(QStringLiteral("more entries than the register may hold"));
        RegisterEntry entry;
        for (int i = 0; i < kStoredFields; ++i) {
            if (values[i])
                *entry.field(m_stored.at(i).name) = std::move(*values[i]);
        }
        m_entries.append(std::move(entry));
    }
    m_rows.clear();
    return true;
}

bool DataPacketReader::fail(const QString& message)
{
    m_entries.clear();
    m_error = message;
    return false;
}

bool DataPacketReader::failAt(const QString& message)
{
    return fail(QStringLiteral("%1 (line %2, column %3)")
                    .arg(message)
                    .arg(m_xml.lineNumber())
                    .arg(m_xml.columnNumber()));
}
