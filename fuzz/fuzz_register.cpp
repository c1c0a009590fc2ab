#include "FuzzCheck.h"

#include "register/ClientDataSet.h"
#include "register/DataPacketReader.h"
#include "register/DataPacketWriter.h"
#include "register/RegisterFields.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The bytes of a register file, as the load reads them. Every input must end
// as a register the table takes, or as a damaged file with a reason and no
// entries. A register that was read must be written again and read back the
// same, since the file is rewritten from it at exit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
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

    DataPacketWriter writer;
    const QByteArray again = writer.toPacket(entries);
    FUZZ_CHECK(!again.isEmpty());
    DataPacketReader second;
    FUZZ_CHECK(second.read(again));
    FUZZ_CHECK(second.entries() == entries);
    return 0;
}
