#include "FuzzCheck.h"

#include "core/Money.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Any typed or stored amount text. What parses must come back from its own
// written forms, and three amounts must add up without overflow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const std::optional<Money> amount = Money::parse(text);
    if (!amount)
        return 0;
    const Money m = *amount;
    FUZZ_CHECK(Money::parse(m.formatPlain()) == m);
    if (m.units() % 100 == 0)
        FUZZ_CHECK(Money::parse(m.format()) == m);
    else
        FUZZ_CHECK(Money::parse(m.format()) == Money::fromCents(m.roundedCents()));
    const Money total = m + m + m;
    FUZZ_CHECK(total - m - m == m);
    return 0;
}
