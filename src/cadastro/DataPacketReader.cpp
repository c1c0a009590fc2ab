#include "cadastro/DataPacketReader.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"
#include "cadastro/RegisterLimits.h"
#include "core/Windows1252.h"

#include <QIODevice>
#include <QRegularExpression>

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
bool hasNonAscii(QByteArrayView bytes)
{
    // Eight bytes at a time and no early exit, so the compiler can widen it.
    const char* p = bytes.data();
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

// Well-formed UTF-8: no stray continuation byte, no sequence cut short,
// longer than needed, a surrogate or beyond U+10FFFF. Nothing is decoded:
// a copy of a large register as text would take twice its size.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (*p >= 0xC2 && *p <= 0xDF) {
            more = 1;
        } else if (*p >= 0xE0 && *p <= 0xEF) {
            more = 2;
            low = *p == 0xE0 ? 0xA0 : 0x80;
            high = *p == 0xED ? 0x9F : 0xBF;
        } else if (*p >= 0xF0 && *p <= 0xF4) {
            more = 3;
            low = *p == 0xF0 ? 0x90 : 0x80;
            high = *p == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
        }
        p += more + 1;
    }
    return true;
}

// How the packet's bytes reach the parser, which is always handed UTF-8.
enum class Conversion {
    // UTF-8, as the packet says: the bytes as they are.
    None,
    // A packet of the code page in plain ASCII, or mended in UTF-8: the
    // bytes as they are, and the references of the upper half (see below).
    References,
    // A packet in the code page's own bytes: those of the upper half become
    // the UTF-8 of their characters, and the references as above.
    CodePage,
};

// The UTF-8 of each character of the code page's upper half.
struct Utf8Sequence
{
    char length = 0;
    char bytes[3] = {};
};

const std::array<Utf8Sequence, 128>& upperHalf()
{
    static const std::array<Utf8Sequence, 128> table = [] {
        std::array<Utf8Sequence, 128> t;
        for (int code = 0x80; code <= 0xFF; ++code) {
            const QByteArray utf8 = QString(Windows1252::toUnicode(uchar(code))).toUtf8();
            Utf8Sequence& s = t[size_t(code - 0x80)];
            s.length = char(utf8.size());
            std::memcpy(s.bytes, utf8.constData(), size_t(utf8.size()));
        }
        return t;
    }();
    return table;
}

// The parser takes a few hundred nanoseconds for each numeric reference, and
// a register of accented names is mostly references. Those of the upper half
// of the code page (&#128; to &#255;) become the UTF-8 bytes of the same
// character number, which the parser turns into the very character the
// reference stood for. Where a reference means nothing (a comment, a CDATA
// section) the packet is refused for other reasons either way. Anything else
// stays as it is: lower references keep line breaks in values from the
// parser's normalisation. Exactly three digits and a semicolon: what this
// program writes. Needs six bytes from `p`; false when there is none there.
bool upperReference(const char* p, const char* end, int* code)
{
    if (end - p < 6 || p[1] != '#' || p[5] != ';')
        return false;
    for (int k = 2; k <= 4; ++k) {
        if (p[k] < '0' || p[k] > '9')
            return false;
    }
    *code = (p[2] - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0');
    return *code >= 0x80 && *code <= 0xFF;
}

// Writes the parser's bytes for [p, end) at `o`, which has room for three
// times as many; returns the end of what it wrote.
char* convert(const char* p, const char* const end, char* o, Conversion conversion)
{
    if (conversion == Conversion::None) {
        std::memcpy(o, p, size_t(end - p));
        return o + (end - p);
    }
    if (conversion == Conversion::References) {
        while (p < end) {
            const char* amp = static_cast<const char*>(std::memchr(p, '&', size_t(end - p)));
            const char* stop = amp ? amp : end;
            std::memcpy(o, p, size_t(stop - p));
            o += stop - p;
            p = stop;
            if (!amp)
                break;
            int code = 0;
            if (upperReference(p, end, &code)) {
                *o++ = char(0xC0 | (code >> 6));
                *o++ = char(0x80 | (code & 0x3F));
                p += 6;
            } else {
                *o++ = *p++;
            }
        }
        return o;
    }
    const std::array<Utf8Sequence, 128>& upper = upperHalf();
    while (p < end) {
        const uchar c = uchar(*p);
        int code = 0;
        if (c >= 0x80) {
            const Utf8Sequence& s = upper[c - 0x80];
            std::memcpy(o, s.bytes, 3);
            o += s.length;
            ++p;
        } else if (c == '&' && upperReference(p, end, &code)) {
            *o++ = char(0xC0 | (code >> 6));
            *o++ = char(0x80 | (code & 0x3F));
            p += 6;
        } else {
            *o++ = *p++;
        }
    }
    return o;
}

// How one packet is to be read.
struct Reading
{
    // Where the packet starts, after any byte order mark.
    qsizetype from = 0;
    // The declared encoding, blanked out for the parser, which always reads
    // UTF-8 here; empty when none is declared.
    qsizetype blankFrom = 0;
    qsizetype blankTo = 0;
    // Numeric references and raw bytes are Windows-1252 code values.
    bool eightBit = true;
    Conversion conversion = Conversion::References;
};

// How to read `data`; `error` says why it cannot be read at all.
Reading readingOf(const QByteArray& data, QString* error)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    Reading reading;
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        *error = QStringLiteral("UTF-16 text is not a data packet of this program");
        return reading;
    }
    bool utf8 = data.startsWith(utf8Bom);
    reading.from = utf8 ? utf8Bom.size() : 0;
    const QByteArrayView body = QByteArrayView(data).sliced(reading.from);

    // The declaration, when there is one, says how to read the bytes; the
    // engine's 8-bit packets name no encoding.
    static const QRegularExpression declaration(
        QStringLiteral("^<\\?xml\\s[^>]*?(encoding\\s*=\\s*[\"']([^\"']*)[\"'])"));
    const QRegularExpressionMatch match
        = declaration.match(QString::fromLatin1(body.first(qMin<qsizetype>(body.size(), 256))));
    if (match.hasMatch()) {
        const QString encoding = match.captured(2).toLower();
        if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8")) {
            utf8 = true;
        } else if (encoding == QLatin1String("windows-1252") || encoding == QLatin1String("cp1252")
            || encoding == QLatin1String("iso-8859-1") || encoding == QLatin1String("latin1")
            || encoding == QLatin1String("us-ascii")) {
            if (utf8) {
                *error = QStringLiteral("a UTF-8 mark on a file declared %1").arg(encoding);
                return reading;
            }
        } else {
            *error = QStringLiteral("unknown encoding %1").arg(encoding);
            return reading;
        }
        reading.blankFrom = reading.from + match.capturedStart(1);
        reading.blankTo = reading.from + match.capturedEnd(1);
    }

    reading.eightBit = !utf8;
    if (!reading.eightBit) {
        reading.conversion = Conversion::None;
        if (!isValidUtf8(body))
            *error = QStringLiteral("invalid UTF-8 text");
        return reading;
    }
    // What this program writes is plain ASCII, with references for the rest.
    // A file mended in a text editor may come back in UTF-8 without saying
    // so. Text in the code page is practically never valid UTF-8 (an accented
    // letter would have to be followed by symbols such as "©"), so such
    // bytes are read as UTF-8; references keep their meaning as code values.
    if (hasNonAscii(body) && !isValidUtf8(body))
        reading.conversion = Conversion::CodePage;
    return reading;
}

// The packet as the parser reads it: a byte order mark that settles the
// encoding, then the packet's bytes converted a piece at a time, so no
// converted copy of the whole file is ever made.
class PacketSource : public QIODevice
{
public:
    PacketSource(const QByteArray& data, const Reading& reading)
        : m_data(data)
        , m_at(reading.from)
        , m_conversion(reading.conversion)
        , m_piece("\xEF\xBB\xBF")
    {
        if (reading.blankTo > reading.blankFrom) {
            m_head = data.mid(reading.from, reading.blankTo - reading.from);
            m_head.replace(reading.blankFrom - reading.from, reading.blankTo - reading.blankFrom,
                QByteArray(reading.blankTo - reading.blankFrom, ' '));
            m_at = reading.blankTo;
        }
    }

    bool isSequential() const override { return true; }
    // What is left, as the file has it: not at its end before the end.
    qint64 bytesAvailable() const override
    {
        return m_piece.size() - m_pieceAt + m_head.size() + m_data.size() - m_at
            + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        qint64 n = 0;
        while (n < max) {
            if (m_pieceAt == m_piece.size()) {
                if (!nextPiece())
                    break;
                continue;
            }
            const qsizetype take = qsizetype(qMin<qint64>(max - n, m_piece.size() - m_pieceAt));
            std::memcpy(out + n, m_piece.constData() + m_pieceAt, size_t(take));
            m_pieceAt += take;
            n += take;
        }
        return n;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    bool nextPiece()
    {
        const char* from = m_data.constData() + m_at;
        const char* to = m_data.constData() + qMin(m_data.size(), m_at + kPiece);
        if (!m_head.isEmpty()) {
            from = m_head.constData();
            to = from + m_head.size();
        } else if (from == to) {
            return false;
        } else if (to < m_data.constData() + m_data.size()) {
            // A reference is never cut in two.
            for (const char* k = to - 1; k > to - 6 && k > from; --k) {
                if (*k == '&') {
                    to = k;
                    break;
                }
            }
        }
        m_piece.resize(3 * (to - from));
        m_piece.truncate(convert(from, to, m_piece.data(), m_conversion) - m_piece.data());
        m_pieceAt = 0;
        if (!m_head.isEmpty())
            m_head.clear();
        else
            m_at += to - from;
        return true;
    }

    const QByteArray m_data;
    qsizetype m_at;
    const Conversion m_conversion;
    // The packet's first bytes, with the declared encoding blanked out.
    QByteArray m_head;
    QByteArray m_piece;
    qsizetype m_pieceAt = 0;
};

// QXmlStreamReader compares each attribute with every earlier one of its
// element, so a row with tens of thousands of them takes minutes to read. No
// element of a data packet needs more than a handful.
struct TagScan
{
    bool tooManyAttributes = false;
    // Counting the tags bounds the rows the packet can hold.
    qsizetype tags = 0;
    // In characters: bytes of the code page, or UTF-8 sequences.
    qsizetype longestValue = 0;
};

TagScan scanTags(QByteArrayView bytes, bool utf8)
{
    constexpr int kMaxAttributes = 256;
    TagScan scan;
    bool inTag = false;
    char quote = 0;
    qsizetype valueLength = 0;
    int count = 0;
    for (const char c : bytes) {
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
            } else if (!utf8 || (uchar(c) & 0xC0) != 0x80) {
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

DataPacketReader::DataPacketReader() = default;

DataPacketReader::~DataPacketReader() = default;

bool DataPacketReader::read(const QByteArray& data)
{
    m_stored = RegisterFields::stored();
    Q_ASSERT(m_stored.size() == kStoredFields);
    m_attrNames.fill(QString());
    m_changeLog.clear();
    m_rows.clear();
    m_entries.clear();
    m_error.clear();

    QString unreadable;
    const Reading reading = readingOf(data, &unreadable);
    if (!unreadable.isEmpty())
        return fail(unreadable);
    m_eightBit = reading.eightBit;
    const TagScan scan
        = scanTags(QByteArrayView(data).sliced(reading.from), reading.conversion != Conversion::CodePage);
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
    m_source = std::make_unique<PacketSource>(data, reading);
    m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_xml.setDevice(m_source.get());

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
                // Cut before it is copied: a cut copy would keep the whole
                // value's room, and a crafted register of long values would
                // take several times its size. Checked while the text is
                // fresh in the cache; on a large register a later pass would
                // read it from memory.
                const QStringView raw = attribute.value();
                QString& value = row.values[i];
                value = attributeText(raw.first(qMin<qsizetype>(raw.size(), m_stored.at(i).size)));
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
