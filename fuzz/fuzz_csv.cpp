#include "FuzzCheck.h"

#include "cli/CsvReader.h"
#include "core/Windows1252.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

struct Read
{
    QList<CsvReader::Record> records;
    QString error;
};

Read readAll(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(&buffer);
    Read read;
    CsvReader::Record record;
    while (reader.next(&record))
        read.records.append(record);
    read.error = reader.errorString();
    return read;
}

// A record written again as a spreadsheet would save it, every field
// quoted, in the encoding it was read in.
QByteArray written(const CsvReader::Record& record)
{
    QByteArray line;
    for (int i = 0; i < record.fields.size(); ++i) {
        QByteArray field;
        if (record.windows1252) {
            for (const QChar c : record.fields.at(i)) {
                uchar code = 0;
                FUZZ_CHECK(Windows1252::fromUnicode(c, &code));
                field += char(code);
            }
        } else {
            field = record.fields.at(i).toUtf8();
        }
        line += (i > 0 ? ";\"" : "\"") + field.replace('"', "\"\"") + '"';
    }
    return line + "\r\n";
}

} // namespace

// The bytes of a batch file, as the batch reads them. Every input ends in
// records and then a clean end or a reason; the records go forward line by
// line. Each record is read in one encoding, UTF-8 when its bytes are valid
// UTF-8 and Windows-1252 otherwise: written again in that encoding, the
// records read back the same, each in the same encoding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Read read = readAll(bytes);
    int line = 0;
    QByteArray again;
    for (const CsvReader::Record& record : read.records) {
        FUZZ_CHECK(record.line > line);
        FUZZ_CHECK(!record.fields.isEmpty());
        line = record.line;
        again += written(record);
    }
    // An error names the line it stopped on.
    FUZZ_CHECK(read.error.isEmpty() || read.error.startsWith(QStringLiteral("linha ")));

    // Quoting adds bytes: a record near the bound may not fit again.
    const Read back = readAll(again);
    if (!back.error.isEmpty()) {
        FUZZ_CHECK(back.error.contains(QStringLiteral("registro longo demais")));
        return 0;
    }
    FUZZ_CHECK(back.records.size() == read.records.size());
    for (int i = 0; i < read.records.size(); ++i) {
        FUZZ_CHECK(back.records.at(i).fields == read.records.at(i).fields);
        FUZZ_CHECK(back.records.at(i).windows1252 == read.records.at(i).windows1252);
    }
    return 0;
}
