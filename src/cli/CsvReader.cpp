#include "cli/CsvReader.h"

#include "core/Windows1252.h"

#include <QIODevice>
#include <QList>
#include <QStringDecoder>

namespace {

constexpr qint64 kChunk = 64 * 1024;

} // namespace

CsvReader::CsvReader(QIODevice* device, char separator)
    : m_device(device)
    , m_separator(separator)
{
}

bool CsvReader::fill()
{
    if (m_atEnd)
        return false;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray chunk = m_device->read(kChunk);
    if (chunk.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer += chunk;
    return true;
}

int CsvReader::peek()
{
    if (m_pos >= m_buffer.size() && !fill())
        return -1;
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

int CsvReader::get()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

bool CsvReader::fail(const QString& message)
{
    m_error = message;
    m_atEnd = true;
    m_buffer.clear();
    m_pos = 0;
    return false;
}

bool CsvReader::next(Record* record)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_started) {
        m_started = true;
        // A byte-order mark says UTF-8 and is no part of the first field.
        while (m_buffer.size() - m_pos < 3 && fill()) { }
        if (m_buffer.mid(m_pos, 3) == QByteArray("\xEF\xBB\xBF"))
            m_pos += 3;
    }
    if (peek() < 0)
        return false;

    const int start = m_line;
    QList<QByteArray> fields;
    QByteArray field;
    qsizetype size = 0;
    bool quoted = false;
    bool inQuotes = false;
    for (;;) {
        const int c = get();
        if (++size > kMaxRecordBytes)
            return fail(QStringLiteral("linha %1: registro longo demais (aspas sem fechamento?)").arg(start));
        if (inQuotes) {
            if (c < 0)
                return fail(QStringLiteral("linha %1: aspas sem fechamento").arg(start));
            if (c == '"') {
                if (peek() == '"') {
                    get();
                    field += '"';
                } else {
                    inQuotes = false;
                }
                continue;
            }
            if (c == '\n')
                ++m_line;
            field += char(c);
            continue;
        }
        if (c == '"' && field.isEmpty() && !quoted) {
            quoted = true;
            inQuotes = true;
            continue;
        }
        if (c == m_separator) {
            fields.append(field);
            field.clear();
            quoted = false;
            continue;
        }
        if (c < 0 || c == '\n' || c == '\r') {
            if (c == '\r' && peek() == '\n')
                get();
            if (c >= 0)
                ++m_line;
            fields.append(field);
            break;
        }
        field += char(c);
    }

    // One encoding for the whole record, decided on all its bytes: a
    // Windows-1252 name is never valid UTF-8 in practice (an accented
    // letter is a lone byte above 127), and a UTF-8 one read as
    // Windows-1252 would come out garbled.
    bool utf8 = true;
    for (const QByteArray& f : std::as_const(fields)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = decoder.decode(f);
        if (decoder.hasError()) {
            utf8 = false;
            break;
        }
    }
    record->line = start;
    record->windows1252 = !utf8;
    record->fields.clear();
    record->fields.reserve(fields.size());
    for (const QByteArray& f : std::as_const(fields))
        record->fields.append(utf8 ? QString::fromUtf8(f) : Windows1252::decode(f));
    return true;
}
