#include "FuzzCheck.h"

#include "components/Money.h"
#include "platform/Formats.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {
// The thousands separators systems use; the first byte picks one.
const QChar kSeparators[]
    = { QLatin1Char('.'), QLatin1Char(' '), QChar(0x00A0), QChar(0x202F), QLatin1Char('\'') };
} // namespace

// Any typed or stored amount text. What parses must come back from its own
// written forms, and three amounts must add up without overflow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Formats::setThousandsSeparator(kSeparators[data[0] % std::size(kSeparators)]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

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
