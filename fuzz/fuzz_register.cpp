#include "FuzzCheck.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/DataPacketReader.h"
#include "cadastro/DataPacketWriter.h"
#include "cadastro/RegisterFields.h"
#include "core/Windows1252.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {
// The bytes as the values of entries, in the code page, fields parted by NUL,
// each kept to what the table holds.
QList<RegisterEntry> entriesFrom(const QByteArray& bytes)
{
    const QList<FieldDef> stored = RegisterFields::stored();
    QList<RegisterEntry> entries;
    RegisterEntry entry;
    int field = 0;
    for (const QString& part : Windows1252::decode(bytes).split(QChar(0))) {
        QString value;
        for (const QChar c : part) {
            if (ClientDataSet::acceptsChar(c))
                value += c;
        }
        entry.setValue(stored.at(field).name, value.left(stored.at(field).size));
        if (++field == stored.size()) {
            entries.append(entry);
            entry = RegisterEntry();
            field = 0;
        }
    }
    if (field > 0)
        entries.append(entry);
    return entries;
}

// Whatever the table holds, the file written from it reads back the same.
void checkWrittenReadsBack(const QList<RegisterEntry>& entries)
{
    DataPacketWriter writer;
    const QByteArray packet = writer.toPacket(entries);
    FUZZ_CHECK(!packet.isEmpty());
    DataPacketReader reader;
    FUZZ_CHECK(reader.read(packet));
    FUZZ_CHECK(reader.entries() == entries);
}
} // namespace

// The bytes of a register file, as the load reads them. Every input must end
// as a register the table takes, or as a damaged file with a reason and no
// entries. A register that was read must be written again and read back the
// same, since the file is rewritten from it at exit. The same bytes taken as
// entry values must survive writing and reading too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkWrittenReadsBack(entriesFrom(bytes));
    // The file layer takes an empty file as an empty register before parsing.
    if (bytes.isEmpty())
        return 0;

    DataPacketReader reader;
    if (!reader.read(bytes)) {
        FUZZ_CHECK(!reader.errorString().isEmpty());
        FUZZ_CHECK(reader.entries().isEmpty());
        return 0;
    }
    FUZZ_CHECK(reader.errorString().isEmpty());
    const QList<RegisterEntry> entries = reader.entries();
    for (const RegisterEntry& entry : entries) {
        for (const FieldDef& def : RegisterFields::stored()) {
            const QString value = entry.value(def.name);
            FUZZ_CHECK(value.size() <= def.size);
            FUZZ_CHECK(ClientDataSet::acceptsText(value));
        }
    }

    ClientDataSet table;
    FUZZ_CHECK(table.setEntries(entries));
    FUZZ_CHECK(table.entries() == entries);

    checkWrittenReadsBack(entries);
    return 0;
}
